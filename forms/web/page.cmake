# page.cmake: puts the page's files, and only them, in one folder a host copies whole:
#   cmake -DPROGRAM=dir/with/puzzle.js+wasm -DSOURCE=project/dir -DOUT=page/dir
#         -DNGINX=nginx.conf -P page.cmake
# Each file but the page itself, its manifest and its service worker is named by a hash of its
# content (puzzle.1a2b3c4d5e6f.wasm), and the names are written into the files that refer to them:
# a host may keep those for a year, and a new build can never meet an old script or module.
cmake_minimum_required(VERSION 3.25)

set(THEME_COLOR "#2f6db5")  # the window's caption
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(PAGE_FILES "'./'")

# Copies the file `from` into the folder as stem.<hash>.ext, or, with `from` empty, writes the
# text in the variable `text` so (a variable: a text with semicolons is no CMake argument); the
# name is in `var`.
function(hashed var stem ext from)
  if(from)
    file(SHA256 ${from} hash)
  else()
    string(SHA256 hash "${${ARGV4}}")
  endif()
  string(SUBSTRING ${hash} 0 12 hash)
  set(name ${stem}.${hash}.${ext})
  if(from)
    file(COPY_FILE ${from} ${OUT}/${name})
  else()
    file(WRITE ${OUT}/${name} "${${ARGV4}}")
  endif()
  set(${var} ${name} PARENT_SCOPE)
  set(PAGE_FILES "${PAGE_FILES}, '${name}'" PARENT_SCOPE)
endfunction()

# The SHA-256 of `text`, in base64, as a page's policy names a style or a script by it.
function(sha256_base64 var text)
  string(SHA256 hex "${text}")
  set(digits "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  set(out "")
  # 32 bytes: ten groups of three bytes, four digits each, then two bytes, three digits and a "=".
  foreach(group RANGE 10)
    math(EXPR at "${group} * 6")
    if(group LESS 10)
      string(SUBSTRING ${hex} ${at} 6 bytes)
      math(EXPR bits "0x${bytes}")
      set(shifts 18 12 6 0)
    else()
      string(SUBSTRING ${hex} ${at} 4 bytes)
      math(EXPR bits "0x${bytes} << 2")
      set(shifts 12 6 0)
    endif()
    foreach(shift ${shifts})
      math(EXPR digit "(${bits} >> ${shift}) & 63")
      string(SUBSTRING ${digits} ${digit} 1 c)
      string(APPEND out ${c})
    endforeach()
  endforeach()
  set(${var} "${out}=" PARENT_SCOPE)
endfunction()

hashed(MODULE puzzle wasm ${PROGRAM}/puzzle.wasm)
file(READ ${PROGRAM}/puzzle.js script)
string(REPLACE "\"puzzle.wasm\"" "\"${MODULE}\"" script "${script}")
hashed(SCRIPT puzzle js "" script)
hashed(PHOTO photo jpg ${SOURCE}/resources/photo.jpg)
hashed(DECODER decoder js ${SOURCE}/forms/web/decoder.js)
hashed(FONT puzzle-gothic woff2 ${SOURCE}/resources/fonts/PuzzleGothic-Regular.woff2)
# The style of what the page shows before the window, written into the page, without comments:
# the page's policy allows it by its hash.
file(READ ${SOURCE}/forms/web/first.css first)
string(REPLACE "url(puzzle-gothic.woff2)" "url(${FONT})" first "${first}")
string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/\n?" "" FIRST_STYLE "${first}")
sha256_base64(FIRST_STYLE_HASH "${FIRST_STYLE}")
string(PREPEND FIRST_STYLE_HASH "sha256-")
file(READ ${SOURCE}/forms/web/forms.css style)
hashed(STYLE forms css "" style)
foreach(size 32 180 192 512)
  hashed(ICON_${size} icon-${size} png ${SOURCE}/resources/icons/puzzle-${size}.png)
endforeach()

set(PAGE_FILES "${PAGE_FILES}, 'manifest.webmanifest'")
# The server block for nginx, with the page's policy, beside the page's folder (not in it).
configure_file(${SOURCE}/resources/web/nginx.conf.in ${NGINX} @ONLY)
string(SHA256 PAGE_VERSION "${PAGE_FILES}")
string(SUBSTRING ${PAGE_VERSION} 0 12 PAGE_VERSION)
configure_file(${SOURCE}/resources/web/index.html.in ${OUT}/index.html @ONLY)
configure_file(${SOURCE}/resources/web/manifest.webmanifest.in ${OUT}/manifest.webmanifest @ONLY)
configure_file(${SOURCE}/resources/web/sw.js.in ${OUT}/sw.js @ONLY)
