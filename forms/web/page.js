// page.js: the page's half of the web back end, joined to the program's JavaScript before its
// module (--pre-js): the elements behind the forms layer's controls, the user's input handed to
// the program, message boxes as modal <dialog>s, the browser's JPEG decoder (its pixels read
// back by the page's worker, decoder.js), and the program's own font. The C++ half
// (forms/web/*.cpp) calls Page; Page calls its web_* functions.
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
      Page.afterCall();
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

  // Settles in a task of its own, next in turn: a message the page sends itself, which browsers
  // do not hold back as they do a timer (in a page out of sight, or nested).
  nextTask: function() {
    return new Promise(function(resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function() {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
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
  // natively, and those that take the keyboard to the form's menu bar (F10, Alt alone), whose
  // default would take it to the browser's own: the program has them instead. Other keys keep the
  // browser's meaning.
  ownsDefault: function(e) {
    if (e.key === 'Alt') return true;
    if (e.ctrlKey || e.altKey || e.metaKey) return false;
    return ['ArrowLeft', 'ArrowUp', 'ArrowRight', 'ArrowDown', ' ', 'Enter'].indexOf(e.key) >= 0 ||
           (e.key === 'F10' && !e.shiftKey);
  },

  // Key events of a control (or, with id the form's, of the form while no control has the
  // focus). keyCode is the virtual-key numbering the program's key codes follow.
  keyDown: function(id, e) {
    if (Page.ownsDefault(e)) e.preventDefault();
    Page.call('web_keyDown', [id, e.keyCode, e.shiftKey ? 1 : 0, e.ctrlKey ? 1 : 0, e.altKey ? 1 : 0,
                              e.repeat ? 1 : 0]);
  },
  keyUp: function(id, e) {
    if (Page.ownsDefault(e)) e.preventDefault();
    Page.call('web_keyUp', [id, e.keyCode]);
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
    // The client area first in the page's order, shown below the caption and the menu bar: a
    // screen reader starts from what comes first as the page finishes loading, and reads the
    // whole page aloud unless that is a control of its own (the board's tiles are).
    root.append(client, caption, menu, live);
    root.addEventListener('mousedown', function(e) {
      if (!e.target.closest('.client canvas, .client button')) e.preventDefault();
    });
    document.body.append(root);
    Page.elements.set(id, root);
    Page.forms.set(id, {root: root, client: client, menu: menu, title: title, icon: icon, live: live,
                        caption: caption});
  },

  announce: function(id, text) { Page.forms.get(id).live.textContent = text; },

  // A control's name, description and role for screen readers, as ARIA has them.
  setAccessible: function(id, what, value) {
    var el = Page.elements.get(id);
    var attribute = {name: 'aria-label', description: 'aria-description', role: 'role'}[what];
    if (value) el.setAttribute(attribute, value);
    else el.removeAttribute(attribute);
  },

  // Controls put in a named group, where the first of them stood: the tiles of a board. The group
  // is a toolbar, a group of buttons that take the arrow keys: a screen reader passes the arrow
  // keys on to its buttons (its focus mode), so they move tiles, where in a plain group it would
  // keep them for reading the page. (A grid does the same, but is a table of rows and cells,
  // which the tiles, placed anywhere, are not.)
  group: function(id, ids, name) {
    var members = ids.map(function(n) { return Page.elements.get(n); });
    var group = document.createElement('div');
    group.className = 'group';
    group.setAttribute('role', 'toolbar');
    group.setAttribute('aria-label', name);
    members[0].before(group);
    group.append.apply(group, members);
    Page.elements.set(id, group);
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
  // A data address, made on the page's thread: a blob's address is a call to the browser's own
  // process, which the page's thread waits for (up to 20 ms as the page starts).
  setIcon: function(id, png) {
    var bytes = '';
    for (var i = 0; i < png.length; i += 8192)
      bytes += String.fromCharCode.apply(null, png.subarray(i, i + 8192));
    Page.forms.get(id).icon.src = 'data:image/png;base64,' + btoa(bytes);
  },

  // The form laid out where it will stand, at its scale, and not yet seen: the program draws its
  // picture areas meanwhile, in short tasks (FormPage::show), and the frame that shows the window
  // then only paints it.
  layOutUnseen: function(id) {
    var root = Page.forms.get(id).root;
    root.dataset.unseen = '';
    root.style.visibility = 'hidden';
    root.hidden = false;
    Page.layout();
  },

  // A message box laid out unseen and taken away, so that the fonts of its title, text, icon and
  // buttons are the browser's already: a font's first use asks the system for it (milliseconds
  // each), which would otherwise fall in the frame that shows the window and its first box.
  findBoxFonts: function() {
    var box = document.createElement('div');
    box.className = 'box';
    box.style.visibility = 'hidden';
    box.setAttribute('aria-hidden', 'true');
    box.innerHTML = Page.boxContent(0);
    box.querySelector('.box-title').textContent = box.querySelector('.box-text').textContent = document.title;
    box.querySelector('.box-icon').classList.add('information');
    Page.placeBox(box);
    document.body.append(box);
    void box.offsetWidth;
    box.remove();
  },

  showForm: function(id) {
    var root = Page.forms.get(id).root;
    delete root.dataset.unseen;
    root.style.visibility = '';
    root.hidden = false;
    Page.notice(null);
    Page.layout();
    Page.drawUnseen();
    Page.watchScale();
    // On screen, the form becomes active when the page is (the forms layer runs its Activate
    // once the program's start is over).
    Page.watchActivation(id);
  },

  // Out of sight: hidden, or on a form laid out but not yet seen (layOutUnseen).
  outOfSight: function(el) { return !!el.closest('[hidden], [data-unseen]'); },

  // The form on screen, and its number; with `unseen`, also one laid out but not yet seen.
  shownForm: function(unseen) {
    var found = null;
    Page.forms.forEach(function(form, id) {
      if (!found && !form.root.hidden && (unseen || !Page.outOfSight(form.root)))
        found = Object.assign({id: id}, form);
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
    window.addEventListener('load', check);
    document.addEventListener('visibilitychange', check);
    check();
  },

  // Active: on screen, with the focus, and loaded. A screen reader reads a page as it finishes
  // loading, from where the focus is; a box the form showed before that would be read in the
  // middle of it, and lose the focus to the reading.
  isActive: function(id) {
    var form = Page.forms.get(id);
    return form && !Page.outOfSight(form.root) && document.visibilityState === 'visible' &&
           document.hasFocus() && document.readyState === 'complete' ? 1 : 0;
  },

  // The form on screen as large as the viewport holds it, its shape kept, centred; on a phone
  // held upright, a line below it says that turning the phone gives a larger board. The client
  // area's corner stands on a whole device pixel, so that the picture areas (placed on whole
  // device pixels within it) are drawn one to one. Message boxes take the same scale.
  layout: function() {
    var form = Page.shownForm(true);
    if (!form) return;
    var view = document.documentElement, root = form.root;
    // The line at the foot of a phone held upright (its style shows it), which the window stays
    // above.
    var turn = document.getElementById('turn');
    var below = turn ? turn.offsetHeight : 0;
    var width = root.offsetWidth, height = root.offsetHeight;  // as designed: a transform leaves these
    var margin = Math.min(8, view.clientWidth / 50);
    var fit = Math.max(0.05, Math.min((view.clientWidth - 2 * margin) / width,
                                      (view.clientHeight - below - 2 * margin) / height));
    var dpr = window.devicePixelRatio || 1;
    var cornerX = (root.clientLeft + form.client.offsetLeft) * fit;
    var cornerY = (root.clientTop + form.client.offsetTop) * fit;
    // A transform, not left and top: a layout's positions are whole 64ths of a pixel.
    var onPixel = function(v, corner) { return Math.round((v + corner) * dpr) / dpr - corner; };
    var transform = 'translate(' + onPixel((view.clientWidth - width * fit) / 2, cornerX) + 'px, ' +
        onPixel((view.clientHeight - below - height * fit) / 2, cornerY) + 'px) scale(' + fit + ')';
    // Set only when it changes: the window's style (and with --fit, its layout) is then not
    // worked out again for nothing.
    if (root.style.transform !== transform) root.style.transform = transform;
    if (root.style.getPropertyValue('--fit') !== String(fit)) root.style.setProperty('--fit', fit);
    Page.fit = fit;
    if (Page.dialog) Page.placeBox(Page.dialog);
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
    // A phone turned gives no larger board to a page that cannot play.
    var turn = document.getElementById('turn');
    if (turn) turn.hidden = which !== null && which !== 'loading';
  },
  failed: function() {
    if (!document.getElementById('unsupported').hidden) return;
    Page.notice(Page.shownForm() ? 'stopped' : 'failed');
    Page.forms.forEach(function(form) { form.root.hidden = true; });
    if (Page.dialog && Page.dialog.open) Page.dialog.close();
    if (Page.backdrop) Page.backdrop.hidden = true;
  },

  // ---- controls

  adopt: function(id, form, el) {
    Page.elements.set(id, el);
    el.dataset.element = id;
    el.addEventListener('keydown', function(e) {
      e.stopPropagation();  // the form's own keys are only those no control has
      Page.keyDown(id, e);
    });
    el.addEventListener('keyup', function(e) {
      e.stopPropagation();
      Page.keyUp(id, e);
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
        if (Page.outOfSight(el)) Page.unseenDraws.add(n);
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
      if (!el || !Page.outOfSight(el)) {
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

  // The keyboard in the form's menu bar, on its first item (the program decides when: F10, or Alt
  // let go alone); leaving it gives the focus back where it was.
  menuReturn: null,
  enterMenu: function(id) {
    var form = Page.forms.get(id);
    var first = form && form.menu.firstElementChild;
    if (!first) return;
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
    el.style.setProperty('--height', height + 'px');  // its face's; its taps may reach lower (forms.css)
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

  // ---- message boxes: a <dialog> for each, with its title, an icon for the style value, its text
  // and one OK button. Return (on OK), Escape and the close button close it, and the program goes
  // on at once, within the same event: input that follows finds the page ready for it.
  //
  // What a screen reader hears decides how a box is shown. It is a dialog of its own each time,
  // so that the focus moves into it and the screen reader reads its title and text (the same
  // dialog shown again with new text would be silent). It is not the browser's modal dialog: that
  // makes the page behind inert, which takes it out of the screen reader's tree and puts it back
  // anew when the box closes, and a screen reader whose place was in what went away then follows
  // the focus silently, and stays in browse mode. The box is modal all the same: the program takes
  // no input while it is up (Page.call), a backdrop takes the pointer, and the keyboard stays on
  // OK. The focus goes back once the program's handler has returned (another box may come first),
  // while the closed box is still there, hidden, so that the screen reader hears it go; the box
  // goes a moment later.
  boxes: 0,             // boxes made so far, each with ids of its own
  backdrop: null,
  focusAfterBox: null,  // where the focus goes once the program's handler has returned

  // The inside of box number n.
  boxContent: function(n) {
    return '<div class="box-caption"><span class="box-title" id="box-title-' + n + '"></span>' +
      '<button type="button" class="box-close" aria-hidden="true" tabindex="-1">×</button></div>' +
      '<div class="box-body"><span class="box-icon" aria-hidden="true"></span>' +
      '<p class="box-text" id="box-text-' + n + '"></p></div>' +
      '<div class="box-buttons"><button type="button" class="box-ok">OK</button></div>';
  },

  makeDialog: function() {
    var n = ++Page.boxes;
    var dialog = document.createElement('dialog');
    dialog.className = 'box';
    // Named by its title and described by its text, as a desktop's message box is read; the
    // icon says nothing the text does not, and the close button nothing OK does not (it is for
    // the pointer: Escape closes the box too).
    dialog.setAttribute('aria-labelledby', 'box-title-' + n);
    dialog.innerHTML = Page.boxContent(n);
    dialog.querySelector('.box-ok').addEventListener('click', Page.closeBox);
    dialog.querySelector('.box-close').addEventListener('click', Page.closeBox);
    dialog.tabIndex = -1;
    dialog.addEventListener('keydown', function(e) {
      if (e.key === 'Escape' || ((e.key === 'Enter' || e.key === ' ') && e.target === dialog)) {
        e.preventDefault();
        Page.closeBox();
      } else if (e.key !== ' ' && e.key !== 'Enter' && Page.ownsDefault(e)) {
        e.preventDefault();  // the box keeps the keyboard: the page behind does not scroll
      }
    });
    // Closed some other way (a gesture of the browser's own): the same.
    dialog.addEventListener('close', function() {
      if (dialog === Page.dialog) Page.closeBox();
    });
    dialog.addEventListener('mousedown', function(e) {
      if (!e.target.closest('button')) e.preventDefault();
    });
    if (!Page.backdrop) {
      Page.backdrop = document.createElement('div');
      Page.backdrop.className = 'box-backdrop';
      Page.backdrop.addEventListener('mousedown', function(e) { e.preventDefault(); });
      document.body.append(Page.backdrop);
    }
    document.body.append(dialog);
    return dialog;
  },

  // The box on screen is answered: the program goes on; the box stays until it shows another or
  // its handler returns (afterCall).
  closeBox: function() {
    var closed = Page.whenBoxClosed;
    if (!closed) return;
    Page.whenBoxClosed = null;
    Page.boxOpen = false;
    closed();
  },

  // The program's call has returned: if no box is up, the last one goes, the focus back where it
  // was before the first.
  afterCall: function() {
    var box = Page.dialog;
    if (Page.boxOpen || !box) return;
    Page.dialog = null;
    Page.backdrop.hidden = true;
    var back = Page.focusAfterBox;
    Page.focusAfterBox = null;
    if (back && back !== document.body && back.focus && back.isConnected) back.focus({preventScroll: true});
    Page.dropBox(box);
  },
  // A box closed: hidden, and gone a second later, once the screen reader has followed the focus
  // out of it (a box that goes at once, as the focus leaves it, leaves the screen reader
  // following the focus silently).
  dropBox: function(box) {
    box.classList.add('closing');
    setTimeout(function() {
      if (box.open) box.close();
      box.remove();
    }, 1000);
  },

  // The scale a box is drawn at: the window's, but never below the design's own, so that its text
  // is never smaller than 12 CSS pixels (a phone shows the window at a third of its size).
  boxScale: function() { return Math.max(Page.fit, 1); },
  placeBox: function(dialog) {
    var scale = Page.boxScale();
    dialog.style.transform = 'scale(' + scale + ')';
    dialog.style.setProperty('--box-scale', scale);
  },

  messageBox: function(text, title, kind) {
    var previous = Page.dialog;
    var before = Page.focusAfterBox || document.activeElement;
    Page.focusAfterBox = null;
    var dialog = Page.dialog = Page.makeDialog();
    dialog.querySelector('.box-title').textContent = title;
    dialog.querySelector('.box-text').textContent = text;
    dialog.querySelector('.box-icon').className = 'box-icon ' + kind;
    dialog.dataset.icon = kind;
    Page.boxOpen = true;
    Page.placeBox(dialog);
    Page.backdrop.hidden = false;
    dialog.show();
    dialog.focus();
    // The box before this one (the program showed this one at once), gone once the focus is here.
    if (previous) Page.dropBox(previous);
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
        Page.focusAfterBox = before;
        resolve();
      };
    });
  },

  // ---- files from the player: dropped on the page, or chosen with the browser's file dialog

  held: null,  // the file read for the program, until it takes it: {name, bytes}
  // The most bytes the program takes from a file (forms/picture_file.h): a larger file is not read.
  largestFile: 64 * 1024 * 1024,

  // Reads `file` for the program, and says what became of it: 1 read, 2 too large to take (not
  // read), 3 unreadable; 0 for no file. The bytes wait in Page.held.
  holdFile: async function(file) {
    Page.held = null;
    if (!file) return 0;
    Page.held = {name: file.name, bytes: new Uint8Array(0)};
    if (file.size > Page.largestFile) return 2;
    try {
      Page.held.bytes = new Uint8Array(await file.arrayBuffer());
      return 1;
    } catch (e) {
      return 3;
    }
  },

  // The browser's file dialog: the file chosen, read (its status, as holdFile's), or 0 if the
  // player gave up. Opened from the player's own key or click, as browsers require.
  chooseFile: function(accept) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    return new Promise(function(resolve) {
      input.addEventListener('change', function() { resolve(Page.holdFile(input.files[0])); });
      input.addEventListener('cancel', function() { resolve(0); });
      input.click();
    });
  },

  // The form takes files: a button in the page's caption opens the file dialog (on a phone, its
  // photos and camera), the file chosen going to the program as if dropped.
  offerFiles: function(id, label, accept) {
    var form = Page.forms.get(id);
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'caption-button';
    button.textContent = label;
    button.addEventListener('mousedown', function(e) { e.preventDefault(); });  // the focus stays
    button.addEventListener('click', function() {
      if (Page.busy || Page.boxOpen) return;
      Page.chooseFile(accept).then(function(status) { Page.giveFile(id, status); });
    });
    form.caption.append(button);
  },

  // ---- a picture to start with: shared to the installed page (the service worker keeps it and
  // opens the page at ./?shared), or a file opened with it (the page opened at ./?file, the file
  // in the launch queue). The program starts once the page holds it, and takes it as a desktop
  // program takes a file named on its command line (files.cpp, fileGivenAtStart).

  startStatus: 0,  // what Page.held holds for the program's start, as holdFile says it

  awaitStartFile: function() {
    var search = new URLSearchParams(location.search);
    var coming = search.has('shared') ? Page.sharedFile()
               : search.has('file') && 'launchQueue' in window ? Page.launchedFile() : null;
    if (!coming) return;
    // The address as usual again: loaded again, the page starts with its own photograph.
    history.replaceState(null, '', location.pathname);
    Module.preRun = (Module.preRun || []).concat(function() {
      addRunDependency('start-file');
      coming.catch(function() { return 0; }).then(function(status) {
        Page.startStatus = status;
        removeRunDependency('start-file');
      });
    });
  },

  // The picture the service worker kept (sw.js), taken out of its keeping: as holdFile says.
  sharedFile: async function() {
    if (!('caches' in window)) return 0;
    var cache = await caches.open('shared-picture');
    var kept = await cache.match('picture');
    if (!kept) return 0;
    await cache.delete('picture');
    var name = decodeURIComponent(kept.headers.get('X-Picture-Name') || '');
    if (kept.headers.get('X-Picture-Refused')) {
      Page.held = {name: name, bytes: new Uint8Array(0)};
      return 2;
    }
    return Page.holdFile(new File([await kept.blob()], name));
  },

  // The file the page was opened with, from the launch queue: as holdFile says. An address with
  // ?file typed by hand has none coming: the page waits five seconds at most.
  launchedFile: function() {
    return new Promise(function(resolve) {
      var none = setTimeout(function() { resolve(0); }, 5000);
      launchQueue.setConsumer(function(launch) {
        clearTimeout(none);
        var handle = launch.files && launch.files[0];
        if (!handle) return resolve(0);
        handle.getFile().then(Page.holdFile, function() {
          Page.held = {name: handle.name, bytes: new Uint8Array(0)};
          return 3;
        }).then(resolve);
      });
    });
  },

  // A file held for the program is handed to the form, unless it is busy (a box up): then it is
  // let go, as a drop on a desktop's blocked window is.
  giveFile: function(id, status) {
    if (!status || !Page.call('web_fileGiven', [id, status])) Page.held = null;
  },

  // ---- pictures: the browser's own JPEG decoder

  // The picture the browser decodes from the bytes (an array, or a file's Blob), or null if it
  // cannot: colours as stored, as on the desktop.
  decodePixels: async function(bytes) {
    try {
      var blob = bytes instanceof Blob ? bytes : new Blob([bytes], {type: 'image/jpeg'});
      return await Page.pixelsIn(blob, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
    } catch (e) {
      return null;
    }
  },

  // The pixels of the picture in `blob`, decoded as createImageBitmap(blob, options) decodes it:
  // {width, height, data}, data as R, G, B, A bytes; rejects if the bytes are no picture. The
  // browser decodes off the page's thread; reading the decoded picture back as pixels holds a
  // thread too (on a phone, for tens of milliseconds), and the page's worker (decoder.js) does
  // that. Where it cannot (a browser without the 2D context for workers, or the worker did not
  // start), the page's thread does it.
  decoder: null,          // the worker, once started; false where it cannot be
  decoderCalls: new Map(),  // the calls it has not answered, by number
  decoderCount: 0,
  pixelsIn: function(blob, options) {
    var worker = Page.startDecoder();
    if (!worker) return Page.pixelsHere(blob, options);
    return new Promise(function(resolve, reject) {
      var n = ++Page.decoderCount;
      Page.decoderCalls.set(n, {resolve: resolve, reject: reject, blob: blob, options: options});
      worker.postMessage({n: n, blob: blob, options: options});
    });
  },
  pixelsHere: async function(blob, options) {
    return Page.pixelsOf(await createImageBitmap(blob, options));
  },
  startDecoder: function() {
    if (Page.decoder === null) {
      var file = document.documentElement.dataset.decoder;
      try {
        Page.decoder = file && typeof OffscreenCanvas === 'function' ? new Worker(file) : false;
      } catch (e) {
        Page.decoder = false;
      }
      if (Page.decoder) {
        Page.decoder.onmessage = Page.decoderAnswered;
        Page.decoder.onerror = Page.decoderFailed;
      }
    }
    return Page.decoder;
  },
  decoderAnswered: function(event) {
    var answer = event.data, call = Page.decoderCalls.get(answer.n);
    if (!call) return;
    Page.decoderCalls.delete(answer.n);
    if (answer.unsupported) {
      Page.decoderFailed();
      call.resolve(Page.pixelsHere(call.blob, call.options));
    } else if (answer.failed) {
      call.reject(new Error('no picture'));
    } else {
      call.resolve({width: answer.width, height: answer.height, data: new Uint8ClampedArray(answer.data)});
    }
  },
  // The worker cannot do the work: the page's thread does it, for the calls waiting and after.
  decoderFailed: function() {
    if (Page.decoder) Page.decoder.terminate();
    Page.decoder = false;
    var waiting = Array.from(Page.decoderCalls.values());
    Page.decoderCalls.clear();
    waiting.forEach(function(call) { call.resolve(Page.pixelsHere(call.blob, call.options)); });
  },

  // A decoded picture's pixels, as R, G, B, A bytes; the bitmap is let go.
  pixelsOf: function(bitmap) {
    var canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    var context = canvas.getContext('2d', {willReadFrequently: true});
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    return context.getImageData(0, 0, canvas.width, canvas.height);
  },

  // A picture from outside (a file the player chose or dropped), upright as its camera meant,
  // scaled to width x height as the browser decodes it: its size, as decoding() gives it, or 0.
  decodePicture: async function(bytes, width, height) {
    try {
      var picture = await Page.pixelsIn(new Blob([bytes]), {
        imageOrientation: 'from-image', colorSpaceConversion: 'none', premultiplyAlpha: 'none',
        resizeWidth: width, resizeHeight: height, resizeQuality: 'high'});
      if (picture.width > 32767 || picture.height > 65535) return 0;
      Page.decoded = picture;
      return picture.width * 65536 + picture.height;
    } catch (e) {
      return 0;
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
    Page.startDecoder();  // the worker starts while the photograph is on its way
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
    // The program goes on in a task of its own, even with the picture decoded already: its start
    // is then two shorter tasks, making the window and filling it, not one that holds the page
    // twice as long.
    await Page.nextTask();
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

  // The window's style sheet (index.html has the browser fetch it at once), applied once it is
  // there: loaded so, it does not hold back the page's first frame, which its own style draws. The
  // program starts once it applies (a run dependency), so that the window comes drawn in it, and
  // does not move as it comes; a sheet that cannot be fetched is a page that cannot load.
  loadStyle: function() {
    var preloaded = document.querySelector('link[rel=preload][as=style]');
    var styled = new Promise(function(resolve, reject) {
      var sheet = document.createElement('link');
      sheet.rel = 'stylesheet';
      sheet.href = preloaded.href;
      sheet.onload = resolve;
      sheet.onerror = reject;
      document.head.append(sheet);
    });
    Module.preRun = (Module.preRun || []).concat(function() {
      addRunDependency('style');
      styled.then(function() { removeRunDependency('style'); }, Page.failed);
    });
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
Page.loadStyle();
Page.awaitStartFile();
// The focus on the loading line (a progress bar for screen readers) until the window is there: a
// screen reader then tells that the page is loading, and does not start reading the page aloud
// as it finishes loading, which would take the focus from the greetings that come then.
(function() {
  var loading = document.getElementById('loading');
  if (loading && !loading.hidden) loading.focus({preventScroll: true});
})();


// The program's main function hands the page back to the browser by throwing 'unwind' (its forms
// live on); where that happens after waiting (Asyncify), it would show as an unhandled error.
window.addEventListener('unhandledrejection', function(e) {
  if (e.reason === 'unwind') e.preventDefault();
});
window.addEventListener('error', function(e) {
  if (e.error === 'unwind') e.preventDefault();
});

// The focus moves only to what is clicked of the form's controls, as on the desktop: a click on
// the form's background, caption or menu leaves it where it was (Page.keepFocus). While a message
// box is up, a click anywhere but on the box's buttons leaves it in the box: the page behind is
// covered by the box's backdrop. Each is the listener of its own element, not the document's: a
// screen reader calls anything with a listener for clicks above it "clickable".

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
}, true);
document.addEventListener('keydown', function(e) {
  if (Page.boxOpen || e.defaultPrevented) return;
  var form = Page.shownForm();
  if (form) Page.keyDown(form.id, e);
});
// A file dropped anywhere on the page goes to the form on screen; any other drop the page takes
// too, so that the browser does not leave the game to show the file.
document.addEventListener('dragover', function(e) {
  e.preventDefault();
  if (e.dataTransfer) e.dataTransfer.dropEffect = Page.shownForm() ? 'copy' : 'none';
});
document.addEventListener('drop', function(e) {
  e.preventDefault();
  var form = Page.shownForm();
  var file = e.dataTransfer && e.dataTransfer.files[0];
  if (!form || !file || Page.busy || Page.boxOpen) return;
  Page.holdFile(file).then(function(status) { Page.giveFile(form.id, status); });
});

document.addEventListener('keyup', function(e) {
  if (Page.boxOpen || e.defaultPrevented) return;
  var form = Page.shownForm();
  if (form) Page.keyUp(form.id, e);
});
