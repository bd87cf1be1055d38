// web_floor.js: the floor the web page's start-up is measured against. Loaded by the page's own
// index.html in place of the program, it draws what the browser must draw in any case, a blank
// canvas of the form's client size and then a modal <dialog>, and marks both as the program does.
document.body.insertAdjacentHTML('beforeend',
  '<div class="form"><div class="client" style="width: 1135px; height: 512px"></div></div>');
var canvas = document.createElement('canvas');
canvas.width = Math.round(1135 * devicePixelRatio);
canvas.height = Math.round(512 * devicePixelRatio);
canvas.style.width = '1135px';
canvas.style.height = '512px';
document.querySelector('.client').append(canvas);
requestAnimationFrame(function() {
  var context = canvas.getContext('2d');
  context.fillStyle = '#f0f0f0';
  context.fillRect(0, 0, canvas.width, canvas.height);
  performance.mark('puzzle-form-drawn');
  var dialog = document.createElement('dialog');
  dialog.className = 'box';
  dialog.textContent = '—';
  document.body.append(dialog);
  dialog.showModal();
  performance.mark('puzzle-first-box');
});
