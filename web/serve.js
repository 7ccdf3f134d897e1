// A plain static server for the built page, on 127.0.0.1 only: what any web
// server would do for these files, and nothing else (no listing, no paths
// outside the folder).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
};

function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(404).end();
      return;
    }
    fs.readFile(file, (err, data) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
                          'Content-Length': data.length, 'Cache-Control': 'no-cache'});
      res.end(req.method === 'HEAD' ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = {serve};

// node serve.js FOLDER [PORT]: serves until stopped.
if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  serve(root || '.', Number(port || 8080)).then((server) => {
    const a = server.address();
    console.log('Marsh Gem is at http://' + a.address + ':' + a.port + '/ (Ctrl+C stops the server)');
  }, (e) => {
    console.error('cannot serve the page: ' + e.message);
    process.exit(1);
  });
}
