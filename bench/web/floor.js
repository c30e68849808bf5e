// SPDX-License-Identifier: MIT
// The floor pages' terminal, as the game's page sets it up: one screen of
// text written at once, and every key typed echoed.
'use strict';
const term = new Terminal({ cols: 80, rows: 25, fontFamily: 'monospace', scrollback: 0 });
term.open(document.getElementById('terminal'));
const screen = [];
for (let row = 1; row <= 25; ++row) screen.push(`\x1b[${row};1H\x1b[44;97m${`row ${row} `.padEnd(80, '=')}`);
term.write(screen.join('') + '\x1b[13;30HPress number of your choice');
term.onData((data) => term.write(data === '\x7f' ? '\b \b' : data));
term.focus();
