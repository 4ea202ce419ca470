// A small fruit-link player for scripts: reads the `board` text (top row first; "." empty,
// "S" a stake, a number a fruit kind, with g/i/h for grass, ice, hidden) and finds a pair that a
// path of at most three straight segments joins through empty cells or around the board.

// The board's rows, bottom row first, each cell { kind, free } (kind 0 for none).
export function parseBoard(lines) {
  const rows = [];
  for (const line of lines) {
    if (/^(waiting|State=)/.test(line)) break;
    const cells = line.trim().split(/\s+/).filter(Boolean);
    if (!cells.length) continue;
    rows.push(cells.map((c) => {
      const m = /^(\d+)([a-z]*)$/.exec(c);
      if (!m) return { kind: 0, free: c === "." || c === "g" };
      return { kind: Number(m[1]), free: false, locked: m[2].includes("i") || m[2].includes("h") };
    }));
  }
  return rows.reverse();
}

// Whether (x1, y1) and (x2, y2) join with at most two turns; the ring just outside is open.
export function canLink(rows, x1, y1, x2, y2) {
  const h = rows.length, w = rows[0].length;
  const open = (x, y) => (x === x2 && y === y2) || x < 0 || y < 0 || x >= w || y >= h || rows[y][x].free;
  const dirs = [[1, 0], [-1, 0], [0, 1], [0, -1]];
  // Breadth-first by turns: each round walks straight lines out of the cells reached so far.
  let frontier = [[x1, y1, -1]];
  const seen = new Set();
  for (let turns = 0; turns <= 2; turns++) {
    const next = [];
    for (const [x, y, from] of frontier) {
      for (let d = 0; d < 4; d++) {
        if (d === from) continue;
        let cx = x + dirs[d][0], cy = y + dirs[d][1];
        while (cx >= -1 && cy >= -1 && cx <= w && cy <= h && open(cx, cy)) {
          if (cx === x2 && cy === y2) return true;
          const key = `${cx},${cy},${d}`;
          if (!seen.has(key)) {
            seen.add(key);
            next.push([cx, cy, d]);
          }
          cx += dirs[d][0];
          cy += dirs[d][1];
        }
      }
    }
    frontier = next;
  }
  return false;
}

// The cells of one pair that links, as { x, y } counted from the bottom left, or null.
export function findPair(rows) {
  const cells = [];
  rows.forEach((row, y) => row.forEach((c, x) => { if (c.kind && !c.locked) cells.push({ x, y, kind: c.kind }); }));
  for (let i = 0; i < cells.length; i++)
    for (let j = i + 1; j < cells.length; j++)
      if (cells[i].kind === cells[j].kind && canLink(rows, cells[i].x, cells[i].y, cells[j].x, cells[j].y))
        return [cells[i], cells[j]];
  return null;
}

// The world points to tap for the next pair on a phone, given the level's cell pitch (FS).
export function solveStep(lines, fs) {
  const rows = parseBoard(lines);
  if (!rows.length) return null;
  const pair = findPair(rows);
  if (!pair) return null;
  const w = rows[0].length, h = rows.length;
  const xOffset = fs / 2 - (fs * w) / 2, yOffset = fs / 2 - (fs * h) / 2 + 40;
  return pair.map((c) => ({ x: (xOffset + c.x * fs) / 100, y: (yOffset + c.y * fs) / 100 }));
}
