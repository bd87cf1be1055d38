# page.cmake: puts the page's files, and only them, in one folder a host copies whole:
#   cmake -DPROGRAM=dir/with/puzzle.js+wasm -DSOURCE=project/dir -DOUT=page/dir -P page.cmake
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

hashed(MODULE puzzle wasm ${PROGRAM}/puzzle.wasm)
file(READ ${PROGRAM}/puzzle.js script)
string(REPLACE "\"puzzle.wasm\"" "\"${MODULE}\"" script "${script}")
hashed(SCRIPT puzzle js "" script)
hashed(PHOTO photo jpg ${SOURCE}/resources/photo.jpg)
hashed(FONT puzzle-gothic woff2 ${SOURCE}/resources/fonts/PuzzleGothic-Regular.woff2)
# The style sheet names the font by its file.
file(READ ${SOURCE}/forms/web/forms.css style)
string(REPLACE "url(puzzle-gothic.woff2)" "url(${FONT})" style "${style}")
hashed(STYLE forms css "" style)
foreach(size 32 180 192 512)
  hashed(ICON_${size} icon-${size} png ${SOURCE}/resources/icons/puzzle-${size}.png)
endforeach()

set(PAGE_FILES "${PAGE_FILES}, 'manifest.webmanifest'")
string(SHA256 PAGE_VERSION "${PAGE_FILES}")
string(SUBSTRING ${PAGE_VERSION} 0 12 PAGE_VERSION)
configure_file(${SOURCE}/resources/web/index.html.in ${OUT}/index.html @ONLY)
configure_file(${SOURCE}/resources/web/manifest.webmanifest.in ${OUT}/manifest.webmanifest @ONLY)
configure_file(${SOURCE}/resources/web/sw.js.in ${OUT}/sw.js @ONLY)
