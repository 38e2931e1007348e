// What the page knows of the player before the game starts: the language and whether a saved
// game exists, read from the same "profile.DATA" that the game reads from the browser's
// storage (Emscripten's IndexedDB file system, mounted by the game at /persistent). Nothing is
// written and nothing is kept: the profile stays the one place where the language lives.
//
// YandrelProfile.parse(bytes) reads the profile file (one MS-NRBF stream holding a
// Yandrel.PlayerProfileModel) and gives { language: 'sk' | 'cs' | 'en' | null, savedGame }, or
// null for anything the game would not load as a profile either (cut short, damaged, another
// object, an unknown record). It never throws. YandrelProfile.load() reads the file from the
// browser's storage and resolves with the same, or null (first visit, no storage, any error).
(function (root) {
  'use strict';

  const STORAGE_DATABASE = '/persistent';           // the game's mount point is the database name
  const STORAGE_STORE = 'FILE_DATA';
  const PROFILE_KEY = '/persistent/profile.DATA';
  const MAX_PROFILE_BYTES = 1 << 20;                 // the game refuses larger profiles too
  const LANGUAGES = ['sk', 'cs', 'en'];              // Slovak 0, Czech 1, English 2

  // Record types of the stream format.
  const HEADER = 0, CLASS_WITH_ID = 1, SYSTEM_CLASS = 2, CLASS = 3, SYSTEM_CLASS_TYPED = 4,
    CLASS_TYPED = 5, STRING = 6, PRIMITIVE_TYPED = 8, REFERENCE = 9, NULL = 10, END = 11,
    LIBRARY = 12, NULLS_256 = 13, NULLS = 14, ARRAY_OF_OBJECTS = 16, ARRAY_OF_STRINGS = 17;
  // Binary types of members: Primitive 0, String 1, Object 2, SystemClass 3, Class 4,
  // ObjectArray 5, StringArray 6, PrimitiveArray 7.
  const PRIMITIVE_SIZES = { 1: 1, 2: 1, 6: 8, 7: 2, 8: 4, 9: 8, 10: 1, 11: 4, 12: 8, 13: 8, 14: 2, 15: 4, 16: 8 };
  const BOOLEAN = 1, INT32 = 8;

  class Damaged extends Error {}

  function reader(bytes) {
    let at = 0;
    const need = (n) => { if (n > bytes.length - at) throw new Damaged('cut short'); };
    const u8 = () => { need(1); return bytes[at++]; };
    const i32 = () => {
      need(4);
      const value = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (bytes[at + 3] << 24);
      at += 4;
      return value;
    };
    const text = () => {
      let length = 0;
      for (let i = 0; ; i++) {
        const byte = u8();
        if (i === 4 && byte > 7) throw new Damaged('string length');
        length += (byte & 0x7f) * 2 ** (7 * i);
        if (!(byte & 0x80)) break;
      }
      need(length);
      const slice = bytes.subarray(at, at + length);
      at += length;
      return new TextDecoder().decode(slice);
    };
    return { u8, i32, text, need, get at() { return at; }, get left() { return bytes.length - at; } };
  }

  function primitive(input, type) {
    if (type === BOOLEAN) {
      const byte = input.u8();
      if (byte > 1) throw new Damaged('Boolean');
      return byte === 1;
    }
    if (type === INT32) return input.i32();
    const size = PRIMITIVE_SIZES[type];
    if (!size) throw new Damaged('primitive type ' + type);   // Char and Decimal: not ours
    input.need(size);
    for (let i = 0; i < size; i++) input.u8();
    return null;
  }

  // The whole stream into { root, objects }: objects by id ({ kind: 'class', name, members },
  // { kind: 'string', value }, { kind: 'array', elements }); references become { ref: id }.
  function readStream(bytes) {
    const input = reader(bytes);
    const libraries = new Set();
    const objects = new Map();
    const metadata = new Map();
    const references = [];
    let values = 0;

    if (input.u8() !== HEADER) throw new Damaged('no stream header');
    const rootId = input.i32();
    input.i32();
    if (input.i32() !== 1 || input.i32() !== 0) throw new Damaged('stream version');

    function define(id, object) {
      if (objects.has(id)) throw new Damaged('object ' + id + ' twice');
      objects.set(id, object);
      return object;
    }

    function library() {
      const id = input.i32();
      input.text();
      if (libraries.has(id)) throw new Damaged('library ' + id + ' twice');
      libraries.add(id);
    }

    function requireLibrary() {
      if (!libraries.has(input.i32())) throw new Damaged('unknown library');
    }

    function classInfo(type) {
      const id = input.i32();
      const name = input.text();
      const count = input.i32();
      if (count < 0 || count > input.left) throw new Damaged('member count');
      const names = [];
      for (let i = 0; i < count; i++) names.push(input.text());
      const typed = type === CLASS_TYPED || type === SYSTEM_CLASS_TYPED;
      const kinds = [];
      const primitives = [];
      if (typed) {
        for (let i = 0; i < count; i++) {
          const kind = input.u8();
          if (kind > 7) throw new Damaged('binary type');
          kinds.push(kind);
        }
        for (const kind of kinds) {
          if (kind === 0 || kind === 7) primitives.push(input.u8());
          else primitives.push(0);
          if (kind === 3) input.text();
          if (kind === 4) { input.text(); requireLibrary(); }
        }
      }
      if (type === CLASS || type === CLASS_TYPED) requireLibrary();
      return { id, info: { name, names, kinds: typed ? kinds : null, primitives } };
    }

    // One member value or array element; a run of nulls counts for several elements.
    function slot(kind, inArray, depth) {
      for (;;) {
        const type = input.u8();
        if (type === LIBRARY) { library(); continue; }
        if (type === NULL) return { value: null, count: 1 };
        if (type === NULLS_256 || type === NULLS) {
          if (!inArray) throw new Damaged('null run outside an array');
          const count = type === NULLS_256 ? input.u8() : input.i32();
          if (count < 1) throw new Damaged('null run');
          return { value: null, count };
        }
        if (type === REFERENCE) {
          const value = { ref: input.i32(), kind };
          references.push(value);
          return { value, count: 1 };
        }
        if (type === PRIMITIVE_TYPED) {
          if (kind !== 2) throw new Damaged('primitive where an object belongs');
          return { value: primitive(input, input.u8()), count: 1 };
        }
        const object = record(type, depth + 1);
        if (!fits(kind, object)) throw new Damaged('member of the wrong kind');
        return { value: object, count: 1 };
      }
    }

    function fits(kind, object) {
      if (kind === 2) return true;                                // Object: anything
      if (kind === 1) return object.kind === 'string';
      if (kind === 3 || kind === 4) return object.kind === 'class';
      if (kind === 6) return object.kind === 'array' && object.of === 'string';
      if (kind === 5) return object.kind === 'array' && object.of === 'object';
      return false;                                               // primitive arrays: not ours
    }

    function members(object, info, depth) {
      if (info.names.length > input.left) throw new Damaged('members cut short');
      values += info.names.length;
      for (let i = 0; i < info.names.length; i++) {
        const kind = info.kinds ? info.kinds[i] : 2;          // untyped: any object
        object.members[info.names[i]] = kind === 0
          ? primitive(input, info.primitives[i])
          : slot(kind, false, depth).value;
      }
    }

    function record(type, depth) {
      if (depth > 32 || values > 100000) throw new Damaged('too deep or too large');
      if (type === STRING) {
        const id = input.i32();
        return define(id, { kind: 'string', value: input.text() });
      }
      if (type === CLASS_WITH_ID) {
        const id = input.i32();
        const info = metadata.get(input.i32());
        if (!info) throw new Damaged('class metadata');
        const object = define(id, { kind: 'class', name: info.name, members: {} });
        members(object, info, depth);
        return object;
      }
      if (type === SYSTEM_CLASS || type === CLASS || type === SYSTEM_CLASS_TYPED || type === CLASS_TYPED) {
        const { id, info } = classInfo(type);
        const object = define(id, { kind: 'class', name: info.name, members: {} });
        metadata.set(id, info);
        members(object, info, depth);
        return object;
      }
      if (type === ARRAY_OF_STRINGS || type === ARRAY_OF_OBJECTS) {
        const id = input.i32();
        const length = input.i32();
        if (length < 0) throw new Damaged('array length');
        const strings = type === ARRAY_OF_STRINGS;
        const array = define(id, { kind: 'array', of: strings ? 'string' : 'object', elements: [] });
        while (array.elements.length < length) {
          const { value, count } = slot(strings ? 1 : 2, true, depth);
          if (count > length - array.elements.length) throw new Damaged('null run too long');
          values += count;
          if (values > 100000) throw new Damaged('too large');
          for (let i = 0; i < count; i++) array.elements.push(value);
        }
        return array;
      }
      throw new Damaged('record type ' + type);     // primitive and multi-form arrays: not ours
    }

    for (;;) {
      const type = input.u8();
      if (type === END) break;
      if (type === LIBRARY) library();
      else record(type, 1);
    }
    if (input.left > 0) throw new Damaged('bytes after the end');
    for (const reference of references) {
      const target = objects.get(reference.ref);
      if (!target || !fits(reference.kind, target)) throw new Damaged('reference ' + reference.ref);
    }
    if (!objects.has(rootId)) throw new Damaged('no root');
    return { root: objects.get(rootId), objects };
  }

  // Bytes from a typed array or an ArrayBuffer (of this window or another), else null.
  function asBytes(data) {
    if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
    if (Object.prototype.toString.call(data) === '[object ArrayBuffer]') return new Uint8Array(data);
    return null;
  }

  function parse(data) {
    try {
      const bytes = asBytes(data);
      if (!bytes || bytes.length > MAX_PROFILE_BYTES) return null;
      const { root, objects } = readStream(bytes);
      const resolve = (value) => (value && value.ref !== undefined ? objects.get(value.ref) : value);
      if (root.kind !== 'class' || root.name !== 'Yandrel.PlayerProfileModel') return null;
      const m = root.members;
      for (const name of ['HasAcceptedGdpr', 'HasChosenLanguage', 'HasSavedInTutorial']) {
        if (typeof m[name] !== 'boolean') return null;
      }
      const language = resolve(m.ChosenLanguage);
      if (!language || language.kind !== 'class' || language.name !== 'Yandrel.Language' ||
          !Number.isInteger(language.members.value__)) return null;
      const level = resolve(m.SavedLevelId);
      if (level !== null && (!level || level.kind !== 'string')) return null;
      const list = resolve(m.AcceptedDecisionsId);
      if (list !== null) {
        if (!list || list.kind !== 'class' ||
            !list.name.startsWith('System.Collections.Generic.List`1[[System.String,')) return null;
        const items = resolve(list.members._items);
        const size = list.members._size;
        if (!items || items.kind !== 'array' || !Number.isInteger(size) || size < 0 ||
            size > items.elements.length || !Number.isInteger(list.members._version)) return null;
        for (let i = 0; i < size; i++) {
          const entry = resolve(items.elements[i]);
          if (entry !== null && (!entry || entry.kind !== 'string')) return null;
        }
      }
      return {
        // A language the page has no texts for (a later build's) reads as none.
        language: m.HasChosenLanguage ? LANGUAGES[language.members.value__] || null : null,
        savedGame: level !== null && list !== null,
      };
    } catch (error) {
      return null;
    }
  }

  // The profile file's bytes from IndexedDB, or null. The database is opened without a
  // version, so the page never upgrades it; on a first visit (no database yet) the creation is
  // aborted, which leaves nothing behind for the game's own storage to trip over.
  function readStoredBytes(indexedDB) {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(STORAGE_DATABASE);
      } catch (error) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => request.transaction.abort();
      request.onerror = (event) => {
        if (event && event.preventDefault) event.preventDefault();
        resolve(null);
      };
      request.onblocked = () => resolve(null);
      request.onsuccess = () => {
        const db = request.result;
        const done = (bytes) => { db.close(); resolve(bytes); };
        db.onversionchange = () => db.close();
        try {
          if (!db.objectStoreNames.contains(STORAGE_STORE)) return done(null);
          const get = db.transaction([STORAGE_STORE], 'readonly').objectStore(STORAGE_STORE).get(PROFILE_KEY);
          get.onsuccess = () => {
            const entry = get.result;
            // A regular file (a folder or a link has no contents to read).
            if (!entry || typeof entry.mode !== 'number' || (entry.mode & 0o170000) !== 0o100000) return done(null);
            done(asBytes(entry.contents));
          };
          get.onerror = (event) => { if (event && event.preventDefault) event.preventDefault(); done(null); };
        } catch (error) {
          done(null);
        }
      };
    });
  }

  async function load(indexedDB) {
    try {
      const source = indexedDB || root.indexedDB;
      if (!source) return null;
      const bytes = await readStoredBytes(source);
      return bytes ? parse(bytes) : null;
    } catch (error) {
      return null;
    }
  }

  root.YandrelProfile = { parse, load };
})(typeof window !== 'undefined' ? window : globalThis);
