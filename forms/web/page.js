// page.js: the page's half of the web back end, joined to the program's JavaScript before its
// module (--pre-js): the elements behind the forms layer's controls, the user's input handed to
// the program, message boxes as modal <dialog>s, the browser's JPEG decoder,
// and the program's own font. The C++ half (forms/web/*.cpp) calls Page; Page calls its web_*
// functions.
var Page = {
  elements: new Map(),          // element number -> DOM element
  forms: new Map(),             // form number -> {root, client, menu, title, icon}
  timers: new Map(),
  pendingDraws: new Set(),      // picture areas to draw before the next paint
  unseenDraws: new Set(),       // and those waiting to come into sight
  busy: false,                  // a call into the program is under way (a box may be up)
  posted: 0,                    // tasks the program posted and has not run yet
  boxOpen: false,
  whenBoxClosed: null,          // goes on with the program once the box on screen is closed
  decodings: new Map(),         // pictures being decoded ahead
  decoded: null,                // the picture decoded last, until the program takes it
  watching: false,              // for new scales of the screen
  placedScale: 0,               // the device scale the picture areas were last placed at
  shownDrawn: false,            // the form on screen has been drawn (marked for the benchmark)
  boxesShown: 0,                // message boxes shown so far: each is told apart by its number

  fit: 1,                       // the window's size on screen to its size as designed

  // Device pixels to the design's pixel: the screen's density times the window's fit.
  deviceScale: function() { return (window.devicePixelRatio || 1) * Page.fit; },

  // ---- the user's input, to the program, one call at a time. A call that opens a message box
  // waits in it (Asyncify); until it returns, the page takes no more input.
  // Whether the call was made.
  call: function(name, args) {
    if (Page.busy || Page.boxOpen) return false;
    Page.busy = true;
    var done = function() {
      Page.busy = false;
      if (Page.posted) setTimeout(Page.runPosted, 0);
    };
    try {
      Promise.resolve(Module.ccall(name, null, args.map(function() { return 'number'; }), args,
                                   {async: true})).then(done, function(e) { done(); throw e; });
    } catch (e) {
      done();
      throw e;
    }
    return true;
  },

  // A task the program posted runs once the call in hand, if any, is over.
  post: function() {
    Page.posted++;
    setTimeout(Page.runPosted, 0);
  },
  runPosted: function() {
    if (!Page.posted || Page.busy || Page.boxOpen) return;
    Page.posted--;
    Page.call('web_runPosted', []);
  },

  // Keys the game plays with, whose default would scroll the page or press the focused button
  // natively: the program has them instead. Other keys keep the browser's meaning too.
  ownsDefault: function(e) {
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    return ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', ' ', 'Enter'].indexOf(e.key) >= 0;
  },

  // Key events of a control (or, with id the form's, of the form while no control has the
  // focus). keyCode is the virtual-key numbering the program's key codes follow.
  keyDown: function(id, e) {
    if (Page.ownsDefault(e)) e.preventDefault();
    Page.call('web_keyDown', [id, e.keyCode, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0,
                              e.repeat ? 1 : 0]);
  },

  // The pointer's presses and releases on a control, the release wherever it happens: the
  // control keeps the pointer from the press on. A touch is a press of the main button.
  pointerInput: function(id, el) {
    var released = false;  // the click event that follows a release is the forms layer's already
    el.addEventListener('pointerdown', function(e) {
      if (e.button === 0) el.setPointerCapture(e.pointerId);
      Page.pointing = true;
      try {
        Page.call('web_press', [id, e.button === 0 ? 0 : 1]);
      } finally {
        Page.pointing = false;
      }
    });
    el.addEventListener('pointerup', function(e) {
      var r = el.getBoundingClientRect();
      var over = e.clientX >= r.left && e.clientX < r.right && e.clientY >= r.top && e.clientY < r.bottom;
      released = true;  // until the click that follows in the same task, if any
      setTimeout(function() { released = false; }, 0);
      if (!Page.call('web_release', [id, e.button === 0 ? 0 : 1, over ? 1 : 0])) Module._web_pressLost(id);
    });
    el.addEventListener('pointercancel', function() { Module._web_pressLost(id); });
    // A click with no pointer behind it (a screen reader's press, which the keys' defaults, all
    // prevented, never make) is passed on.
    el.addEventListener('click', function() {
      if (!released) Page.call('web_click', [id]);
    });
  },

  // ---- forms

  createForm: function(id) {
    var root = document.createElement('div');
    root.className = 'form';
    root.hidden = true;
    var caption = document.createElement('div');
    caption.className = 'caption';
    var icon = document.createElement('img');
    icon.className = 'caption-icon';
    icon.alt = '';
    var title = document.createElement('span');
    title.className = 'caption-title';
    caption.append(icon, title);
    var menu = document.createElement('div');
    menu.className = 'menubar';
    menu.setAttribute('role', 'menubar');
    var client = document.createElement('div');
    client.className = 'client';
    // What the program says to screen readers (Form::Announce): read out when they are idle.
    var live = document.createElement('div');
    live.className = 'live';
    live.setAttribute('role', 'status');
    root.append(caption, menu, client, live);
    document.body.append(root);
    Page.elements.set(id, root);
    Page.forms.set(id, {root: root, client: client, menu: menu, title: title, icon: icon, live: live});
  },

  announce: function(id, text) { Page.forms.get(id).live.textContent = text; },

  // A control's name, description and role for screen readers, as ARIA has them.
  setAccessible: function(id, what, value) {
    var el = Page.elements.get(id);
    var attribute = {name: 'aria-label', description: 'aria-description', role: 'role'}[what];
    if (value) el.setAttribute(attribute, value);
    else el.removeAttribute(attribute);
  },

  // Controls put in a named group, where the first of them stood: the tiles of a board.
  group: function(ids, name) {
    var members = ids.map(function(n) { return Page.elements.get(n); });
    var group = document.createElement('div');
    group.className = 'group';
    group.setAttribute('role', 'group');
    group.setAttribute('aria-label', name);
    members[0].before(group);
    group.append.apply(group, members);
  },

  prefersReducedMotion: function() {
    return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  },

  setTitle: function(id, text) {
    var form = Page.forms.get(id);
    if (form) {
      form.title.textContent = text;
      document.title = text;
    } else {
      Page.setText(id, text);
    }
  },

  setClientSize: function(id, width, height) {
    var client = Page.forms.get(id).client;
    client.style.width = width + 'px';
    client.style.height = height + 'px';
  },

  setBackColor: function(id, r, g, b) {
    Page.forms.get(id).client.style.backgroundColor = 'rgb(' + r + ',' + g + ',' + b + ')';
  },

  // The caption's icon. The page's own icon (index.html) is the same picture: the tab keeps it.
  setIcon: function(id, png) {
    Page.forms.get(id).icon.src = URL.createObjectURL(new Blob([png], {type: 'image/png'}));
  },

  showForm: function(id) {
    Page.forms.get(id).root.hidden = false;
    Page.notice(null);
    Page.layout();
    Page.drawUnseen();
    Page.watchScale();
    // On screen, the form becomes active when the page is (the forms layer runs its Activate
    // once the program's start is over).
    Page.watchActivation(id);
  },

  // The form on screen, and its number.
  shownForm: function() {
    var found = null;
    Page.forms.forEach(function(form, id) {
      if (!found && !form.root.hidden) found = Object.assign({id: id}, form);
    });
    return found;
  },

  // The page reports each time it becomes active (visible, with the focus), as a desktop reports
  // a window's activation; the forms layer runs the form's Activate only when it becomes the
  // program's active form, which in a page is once.
  watchActivation: function(id) {
    var check = function() {
      if (Page.isActive(id)) Module._web_activated(id);
    };
    window.addEventListener('focus', check);
    document.addEventListener('visibilitychange', check);
    check();
  },

  isActive: function(id) {
    var form = Page.forms.get(id);
    return form && !form.root.hidden && document.visibilityState === 'visible' && document.hasFocus() ? 1 : 0;
  },

  // The form on screen as large as the viewport holds it, its shape kept, centred; on a phone
  // held upright, a line below it says that turning the phone gives a larger board. The client
  // area's corner stands on a whole device pixel, so that the picture areas (placed on whole
  // device pixels within it) are drawn one to one. Message boxes take the same scale.
  layout: function() {
    var form = Page.shownForm();
    if (!form) return;
    var view = document.documentElement, root = form.root;
    var turn = document.getElementById('turn');
    if (turn) turn.hidden = !(view.clientHeight > view.clientWidth && view.clientWidth < 600);
    var below = turn && !turn.hidden ? turn.offsetHeight : 0;
    var width = root.offsetWidth, height = root.offsetHeight;  // as designed: a transform leaves these
    var margin = Math.min(8, view.clientWidth / 50);
    var fit = Math.max(0.05, Math.min((view.clientWidth - 2 * margin) / width,
                                      (view.clientHeight - below - 2 * margin) / height));
    var dpr = window.devicePixelRatio || 1;
    var cornerX = (root.clientLeft + form.client.offsetLeft) * fit;
    var cornerY = (root.clientTop + form.client.offsetTop) * fit;
    // A transform, not left and top: a layout's positions are whole 64ths of a pixel.
    var onPixel = function(v, corner) { return Math.round((v + corner) * dpr) / dpr - corner; };
    root.style.transform = 'translate(' + onPixel((view.clientWidth - width * fit) / 2, cornerX) + 'px, ' +
        onPixel((view.clientHeight - below - height * fit) / 2, cornerY) + 'px) scale(' + fit + ')';
    if (turn) turn.style.top = ((view.clientHeight - below + height * fit) / 2 + margin / 2) + 'px';
    if (Page.dialog) Page.dialog.style.transform = 'scale(' + fit + ')';
    Page.fit = fit;
    if (Page.placedScale && Page.deviceScale() !== Page.placedScale) Module._web_rescale();
  },

  // A new scale (the viewport resized or turned, the page zoomed, or moved to a screen of
  // another density, which the resolution query reports): the form laid out again, and every
  // picture area drawn again for the scale it then has.
  watchScale: function() {
    if (Page.watching) return;
    Page.watching = true;
    var query = function() {
      window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)')
          .addEventListener('change', function() { Page.layout(); query(); }, {once: true});
    };
    window.addEventListener('resize', Page.layout);
    query();
  },

  // What the page says instead of the window: the loading line, or why the game cannot be
  // played (index.html holds the texts); null once the window is there.
  notice: function(which) {
    document.querySelectorAll('.notice').forEach(function(p) { p.hidden = p.id !== which; });
  },
  failed: function() {
    if (!document.getElementById('unsupported').hidden) return;
    Page.notice(Page.shownForm() ? 'stopped' : 'failed');
    Page.forms.forEach(function(form) { form.root.hidden = true; });
    if (Page.dialog && Page.dialog.open) Page.dialog.close();
  },

  // ---- controls

  adopt: function(id, form, el) {
    Page.elements.set(id, el);
    el.dataset.element = id;
    el.addEventListener('keydown', function(e) {
      e.stopPropagation();  // the form's own key-down is only for keys no control has
      Page.keyDown(id, e);
    });
  },

  createCanvas: function(id, form) {
    var canvas = document.createElement('canvas');
    canvas.className = 'picture';
    canvas.tabIndex = 0;
    canvas.width = canvas.height = 0;
    Page.adopt(id, form, canvas);
    Page.pointerInput(id, canvas);
    Page.forms.get(form).client.append(canvas);
  },

  // Placed by a transform, exactly where the forms layer says (on whole device pixels), where
  // left and top would round it to a layout's 64ths of a pixel.
  placeCanvas: function(id, left, top, width, height, deviceWidth, deviceHeight) {
    Page.placedScale = Page.deviceScale();
    var canvas = Page.elements.get(id);
    canvas.style.transform = 'translate(' + left + 'px, ' + top + 'px)';
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    // Only a new size: setting it clears the canvas.
    if (canvas.width !== deviceWidth) canvas.width = deviceWidth;
    if (canvas.height !== deviceHeight) canvas.height = deviceHeight;
  },

  // Areas are drawn before the page next paints, those out of sight (hidden, or on a hidden form)
  // only once they come into sight. A task the program posted runs first, as a desktop handles
  // posted messages before it paints: what it changes (a message box opened) is in the same frame.
  requestDraw: function(id) {
    Page.pendingDraws.add(id);
    if (Page.pendingDraws.size > 1) return;
    requestAnimationFrame(function() {
      Page.runPosted();
      var ids = Array.from(Page.pendingDraws);
      Page.pendingDraws.clear();
      ids.forEach(function(n) {
        var el = Page.elements.get(n);
        if (!el) return;
        if (el.closest('[hidden]')) Page.unseenDraws.add(n);
        else Module._web_draw(n);
      });
      // For the benchmark: the frame the form is first drawn in, on screen. Once that frame is
      // painted, the page keeps its files for playing offline.
      if (!Page.shownDrawn && Page.shownForm()) {
        Page.shownDrawn = true;
        performance.mark('puzzle-form-drawn');
        requestAnimationFrame(function() { requestAnimationFrame(Page.keepOffline); });
      }
    });
  },

  // Something came into sight: the drawing it waits for.
  drawUnseen: function() {
    Page.unseenDraws.forEach(function(n) {
      var el = Page.elements.get(n);
      if (!el || !el.closest('[hidden]')) {
        Page.unseenDraws.delete(n);
        if (el) Page.requestDraw(n);
      }
    });
  },

  // The pixels, still in the program's memory, copied onto the canvas.
  drawCanvas: function(id, pixels) {
    var canvas = Page.elements.get(id);
    canvas.getContext('2d').putImageData(pixels, 0, 0);
  },

  createButton: function(id, form) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'button';
    Page.adopt(id, form, button);
    button.addEventListener('keyup', function(e) {
      e.preventDefault();
      Page.call('web_keyUp', [id, e.keyCode]);
    });
    // Also while the program runs, as when it opens a message box: the button lets go at once.
    button.addEventListener('focusout', function() { Module._web_focusLost(id); });
    Page.pointerInput(id, button);
    Page.forms.get(form).client.append(button);
  },

  createMenuItem: function(id, form) {
    var item = document.createElement('button');
    item.type = 'button';
    item.className = 'menuitem';
    item.tabIndex = -1;
    item.setAttribute('role', 'menuitem');
    Page.elements.set(id, item);
    item.addEventListener('mousedown', function(e) { e.preventDefault(); });  // the focus stays
    item.addEventListener('click', function() { Page.call('web_click', [id]); });
    // In the menu bar from the keyboard: Return, Space or Down chooses the item, Escape, F10 or
    // Alt leaves the bar, and no key reaches the game meanwhile.
    item.addEventListener('keydown', function(e) {
      e.stopPropagation();
      e.preventDefault();
      if (e.key === 'Enter' || e.key === ' ' || e.key === 'ArrowDown') {
        Page.leaveMenu();
        Page.call('web_click', [id]);
      } else if (e.key === 'Escape' || e.key === 'F10' || e.key === 'Alt' || e.key === 'Tab') {
        Page.leaveMenu();
      } else if (e.key === 'ArrowLeft' || e.key === 'ArrowRight') {
        var items = Array.from(item.parentNode.children);
        items[(items.indexOf(item) + (e.key === 'ArrowLeft' ? items.length - 1 : 1)) % items.length].focus();
      }
    });
    item.addEventListener('blur', function() {
      if (!item.parentNode.contains(document.relatedTarget)) Page.menuReturn = null;
    });
    Page.forms.get(form).menu.append(item);
  },

  // F10, or Alt pressed and let go alone, puts the keyboard in the form's menu bar, as on a
  // desktop; leaving it gives the focus back where it was.
  menuKey: false,  // F10 or Alt went down, alone
  menuReturn: null,
  enterMenu: function() {
    var form = Page.shownForm();
    var first = form && form.menu.firstElementChild;
    if (!first || Page.busy) return;
    Page.menuReturn = document.activeElement;
    first.focus();
  },
  leaveMenu: function() {
    var back = Page.menuReturn;
    Page.menuReturn = null;
    if (back && back !== document.body && back.focus) back.focus({preventScroll: true});
    else if (document.activeElement) document.activeElement.blur();
  },

  placeElement: function(id, left, top, width, height) {
    var el = Page.elements.get(id);
    el.style.left = left + 'px';
    el.style.top = top + 'px';
    el.style.width = width + 'px';
    el.style.height = height + 'px';
  },

  setText: function(id, text) { Page.elements.get(id).textContent = text; },
  setPushed: function(id, pushed) { Page.elements.get(id).classList.toggle('pushed', !!pushed); },
  setVisible: function(id, visible) {
    var el = Page.elements.get(id);
    if (!el) return;
    el.hidden = !visible;
    if (!visible && document.activeElement === el) el.blur();
    if (visible) Page.drawUnseen();
  },
  // The focus the forms layer gives on a press is the browser's own, which follows the press:
  // the browser then shows no focus mark, as for any click.
  pointing: false,
  focus: function(id) {
    var el = Page.elements.get(id);
    if (el && !Page.pointing) el.focus();  // into view, should it be out of it (the page zoomed in)
  },
  hasFocus: function(id) { return document.activeElement === Page.elements.get(id) ? 1 : 0; },

  remove: function(id) {
    Page.stopTimer(id);
    var el = Page.elements.get(id);
    if (el) el.remove();
    Page.elements.delete(id);
    Page.forms.delete(id);
  },

  // Ticks go on while a message box is up, as on the desktop; the program's tick never waits.
  startTimer: function(id, ms) {
    Page.stopTimer(id);
    Page.timers.set(id, setInterval(function() { Module._web_tick(id); }, Math.max(ms, 1)));
  },
  stopTimer: function(id) {
    if (Page.timers.has(id)) clearInterval(Page.timers.get(id));
    Page.timers.delete(id);
  },

  // ---- message boxes: one modal <dialog>, its title, an icon for the style value, its text and
  // one OK button. Return (on OK), Escape and the close button close it, and the program goes on
  // at once, within the same event: input that follows finds the page ready for it.
  makeDialog: function() {
    var dialog = document.createElement('dialog');
    dialog.className = 'box';
    // Named by its title and described by its text, as a desktop's message box is read; the
    // icon says nothing the text does not.
    dialog.setAttribute('aria-labelledby', 'box-title');
    dialog.setAttribute('aria-describedby', 'box-text');
    dialog.innerHTML =
      '<div class="box-caption"><span class="box-title" id="box-title"></span>' +
      '<button type="button" class="box-close" aria-label="閉じる" tabindex="-1">×</button></div>' +
      '<div class="box-body"><span class="box-icon" aria-hidden="true"></span><p class="box-text" id="box-text"></p></div>' +
      '<div class="box-buttons"><button type="button" class="box-ok">OK</button></div>';
    dialog.querySelector('.box-ok').addEventListener('click', Page.closeBox);
    dialog.querySelector('.box-close').addEventListener('click', Page.closeBox);
    dialog.addEventListener('keydown', function(e) {
      if (e.key === 'Escape') {
        e.preventDefault();
        Page.closeBox();
      } else if (e.key !== ' ' && e.key !== 'Enter' && Page.ownsDefault(e)) {
        e.preventDefault();  // the box keeps the keyboard: the page behind does not scroll
      }
    });
    // Closed some other way (a gesture of the browser's own): the same. The event comes later
    // than the closing, when the box may be up again for the next message: then it is not.
    dialog.addEventListener('close', function() {
      if (!dialog.open) Page.closeBox();
    });
    document.body.append(dialog);
    return dialog;
  },

  closeBox: function() {
    var closed = Page.whenBoxClosed;
    if (!closed) return;
    Page.whenBoxClosed = null;
    if (Page.dialog.open) Page.dialog.close();
    Page.boxOpen = false;
    closed();
  },

  messageBox: function(text, title, kind) {
    var dialog = Page.dialog || (Page.dialog = Page.makeDialog());
    dialog.querySelector('.box-title').textContent = title;
    dialog.querySelector('.box-text').textContent = text;
    dialog.querySelector('.box-icon').className = 'box-icon ' + kind;
    dialog.dataset.icon = kind;
    var before = document.activeElement;
    Page.boxOpen = true;
    dialog.style.transform = 'scale(' + Page.fit + ')';
    dialog.showModal();
    dialog.querySelector('.box-ok').focus();
    dialog.dataset.shown = ++Page.boxesShown;
    // For the benchmark: the first box, and the frame it is first painted in (after that frame,
    // the next begins).
    if (Page.boxesShown === 1) {
      performance.mark('puzzle-first-box');
      requestAnimationFrame(function() {
        requestAnimationFrame(function() { performance.mark('puzzle-first-box-painted'); });
      });
    }
    return new Promise(function(resolve) {
      Page.whenBoxClosed = function() {
        if (before && before !== document.body && before.focus) before.focus({preventScroll: true});
        resolve();
      };
    });
  },

  // ---- pictures: the browser's own JPEG decoder

  // The picture the browser decodes from the bytes (an array, or a file's Blob), or null if it
  // cannot: colours as stored, as on the desktop. The browser decodes off the page's thread; the
  // page then only reads the decoded pixels, as R, G, B, A bytes.
  decodePixels: async function(bytes) {
    try {
      var blob = bytes instanceof Blob ? bytes : new Blob([bytes], {type: 'image/jpeg'});
      var bitmap = await createImageBitmap(blob,
                                           {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
      var canvas = document.createElement('canvas');
      canvas.width = bitmap.width;
      canvas.height = bitmap.height;
      var context = canvas.getContext('2d', {willReadFrequently: true});
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      return context.getImageData(0, 0, canvas.width, canvas.height);
    } catch (e) {
      return null;
    }
  },

  // The program's photograph, a file of the page's (index.html names it and has the browser fetch
  // it at once), decoded by the browser from the moment the page's script runs, off the page's
  // thread, while the module is fetched and compiled: what the program asks for with no bytes of
  // its own. The photograph holds no colour profile: its colours are as stored, as the desktop
  // shows them.
  photo: null,
  fetchPhoto: function() {
    var file = document.documentElement.dataset.photo;
    Page.photo = !file ? Promise.resolve(null) : fetch(file).then(function(response) {
      if (!response.ok) throw new Error(response.status);
      return response.blob();
    }).then(Page.decodePixels, function() { return null; });
  },

  // The decoding of these bytes, or with none, of the page's photograph.
  decodingOf: function(bytes) { return bytes.length ? Page.decodePixels(bytes) : Page.photo; },

  // Decodings started ahead, by where the bytes are in the program's memory.
  startDecoding: function(at, bytes) { Page.decodings.set(at, Page.decodingOf(bytes)); },

  // The picture's size, width in the high half, or 0 if the bytes are no picture the browser can
  // decode; the one started ahead for these bytes, if any. The pixels wait in Page.decoded for
  // takeDecoded.
  decoding: async function(at, bytes) {
    var started = Page.decodings.get(at);
    Page.decodings.delete(at);
    var picture = await (started || Page.decodingOf(bytes));
    // A size the answer cannot hold exactly is no picture of the program's either.
    if (!picture || picture.width > 32767 || picture.height > 65535) return 0;
    Page.decoded = picture;
    return picture.width * 65536 + picture.height;
  },

  // Into the program's memory, R, G, B, A bytes (the program makes them its own pixels).
  takeDecoded: function(to) {
    HEAPU8.set(Page.decoded.data, to);
    Page.decoded = null;
  },

  // The page's files kept for playing without a network (sw.js), where the browser can: not
  // before the game is on screen, as the worker's install fetches every file again.
  keepOffline: function() {
    if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js');
  },

  fatal: function(message) {
    var p = document.createElement('p');
    p.className = 'fatal';
    p.textContent = message;
    document.body.append(p);
  },
};

// Before the program: a browser without WebAssembly cannot run it, and says so; a module that
// cannot be fetched or compiled, or a program that stops, is said to the player likewise.
if (typeof WebAssembly !== 'object') Page.notice('unsupported');
Module.onAbort = Page.failed;
Page.fetchPhoto();


// The program's main function hands the page back to the browser by throwing 'unwind' (its forms
// live on); where that happens after waiting (Asyncify), it would show as an unhandled error.
window.addEventListener('unhandledrejection', function(e) {
  if (e.reason === 'unwind') e.preventDefault();
});
window.addEventListener('error', function(e) {
  if (e.error === 'unwind') e.preventDefault();
});

// The focus moves only to what is clicked of the form's controls, as on the desktop: a click on
// the form's background, caption or menu leaves it where it was. While a message box is up, a
// click anywhere but on the box's buttons leaves it on the box's OK button (the page behind is
// inert; a click there lands on the box's backdrop).
document.addEventListener('mousedown', function(e) {
  var target = e.target.closest ? e.target : document.body;
  var keeps = Page.boxOpen ? !target.closest('dialog.box button')
                           : target.closest('.form') && !target.closest('.client canvas, .client button');
  if (keeps) e.preventDefault();
}, true);

// The page's own keys. While a message box is up, the keyboard is its OK button's: Tab stays
// there, and a key that finds the focus elsewhere (the page left and came back) brings it back.
// Otherwise Tab walks the tab order (the controls never see it), and keys while no control has
// the focus are the form's.
document.addEventListener('keydown', function(e) {
  var tab = e.key === 'Tab' && !e.ctrlKey && !e.altKey && !e.metaKey;
  if (Page.boxOpen) {
    var ok = Page.dialog.querySelector('.box-ok');
    if (tab || !Page.dialog.contains(e.target)) {
      e.preventDefault();
      e.stopPropagation();
      ok.focus();
    }
    return;
  }
  if (tab) {
    e.preventDefault();
    e.stopPropagation();
    var form = Page.shownForm();
    if (form) Page.call('web_tab', [form.id, e.shiftKey ? 1 : 0]);
  }
  // F10, and Alt with no other key, are keys of the game like any other, and then take the
  // keyboard to the menu bar when they come up (unless what they did opened a box).
  Page.menuKey = !Page.menuReturn && !e.repeat &&
                 ((e.key === 'F10' && !e.shiftKey && !e.ctrlKey && !e.altKey) || e.key === 'Alt');
  if (Page.menuKey) e.preventDefault();
}, true);
document.addEventListener('keyup', function(e) {
  if (Page.menuKey && (e.key === 'F10' || e.key === 'Alt') && !Page.boxOpen) {
    e.preventDefault();
    Page.enterMenu();
  }
  Page.menuKey = false;
}, true);
document.addEventListener('keydown', function(e) {
  if (Page.boxOpen || e.defaultPrevented) return;
  var form = Page.shownForm();
  if (form) Page.keyDown(form.id, e);
});
