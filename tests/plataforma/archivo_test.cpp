/*
 * Runs CFile and CArchive against real files in a temporary folder and compares exact bytes, so
 * the format on disk is pinned as well as the round trip. LeerLineas covers text reading, while
 * Almacenar and Cargar store and load a CStringList and hand the raw bytes to the tests in
 * between. Hand-built byte strings go through Cargar alone, to reach forms and damaged streams
 * that storing would not produce here. The last tests cover opening, truncating, read errors and a
 * pipe in place of a file.
 */
#include "plataforma/archivo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "comun/apoyo.h"

namespace {

using prueba::CarpetaTemporal;
using prueba::ComoVector;
using prueba::LeerArchivo;

std::vector<std::string> LeerLineas(const std::string& ruta) {
  CFile f(ruta.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load, 4096);
  std::vector<std::string> r;
  // Seeded with text so that the check after the loop proves that the failing ReadString emptied
  // it, not that it was empty from the start.
  CString linea("sin tocar");
  while (ar.ReadString(linea)) r.push_back(linea.ToStdString());
  EXPECT_EQ(linea, "");  // the end of the file gives an empty line
  return r;
}

TEST(ReadString, LineEnds) {
  CarpetaTemporal dir;
  struct Caso {
    std::string bytes;
    std::vector<std::string> lineas;
  } casos[] = {
      {"", {}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},  // a last line without a line feed
      {"\n\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},  // only a CR right before the LF goes
      {"x\r", {"x\r"}},
      {"\x80\xF1\n", {"\x80\xF1"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(LeerLineas(dir.Escribir("f.txt", c.bytes)), c.lineas) << c.bytes;
}

TEST(ReadString, LinesLongerThanTheBuffer) {
  CarpetaTemporal dir;
  // 10000 characters outgrow the 4096-byte archive buffer, so one line has to be pieced together
  // from several refills. The "y" after it shows that reading resumes at the right byte.
  std::string larga(10000, 'x');
  EXPECT_EQ(LeerLineas(dir.Escribir("f.txt", larga + "\r\n" + "y")),
            (std::vector<std::string>{larga, "y"}));
}

// Returns the stored bytes. The archive is closed before the file because closing it writes out
// what is still buffered, and the file is read back only after both are closed.
std::string Almacenar(const CStringList& lista, const CarpetaTemporal& dir) {
  std::string ruta = dir.Archivo("lista.bin");
  CFile f(ruta.c_str(), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&f, CArchive::store, 4096);
  const_cast<CStringList&>(lista).Serialize(ar);
  ar.Close();
  f.Close();
  return LeerArchivo(ruta);
}

// Adds the strings found in bytes to lista. An exception from Serialize passes through to the
// caller, and the archive and the file are destroyed on the way out.
void Cargar(const std::string& bytes, const CarpetaTemporal& dir,
            CStringList* lista) {
  std::string ruta = dir.Escribir("entrada.bin", bytes);
  CFile f(ruta.c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load, 4096);
  lista->Serialize(ar);
}

TEST(ArchiveEncoding, StringLengthsByteForByte) {
  CarpetaTemporal dir;
  // The length field grows in steps, low byte first: one byte up to 254, then FF and a 16-bit
  // word, then FF FF FF and 32 bits. 70000 is 0x11170, hence 70 11 01 00. 65534 already needs the
  // 32-bit form, since the word 0xFFFE marks a UTF-16 string.
  struct Caso {
    size_t largo;
    std::string prefijo;  // count word, then the length field
  } casos[] = {
      {0, std::string("\x01\x00\x00", 3)},
      {3, std::string("\x01\x00\x03", 3)},
      {254, std::string("\x01\x00\xFE", 3)},
      {255, std::string("\x01\x00\xFF\xFF\x00", 5)},
      {65533, std::string("\x01\x00\xFF\xFD\xFF", 5)},
      {65534, std::string("\x01\x00\xFF\xFF\xFF\xFE\xFF\x00\x00", 9)},
      {70000, std::string("\x01\x00\xFF\xFF\xFF\x70\x11\x01\x00", 9)},
  };
  for (const Caso& c : casos) {
    CStringList l;
    std::string texto(c.largo, 'q');
    l.AddTail(CString(texto));
    std::string bytes = Almacenar(l, dir);
    EXPECT_EQ(bytes, c.prefijo + texto) << c.largo;
    CStringList vuelta;
    Cargar(bytes, dir, &vuelta);
    EXPECT_EQ(ComoVector(vuelta), std::vector<std::string>{texto});
  }
}

TEST(ArchiveEncoding, CountsBelowAndAboveTheEscape) {
  CarpetaTemporal dir;
  // Counts up to 0xFFFE fit the plain word. 0xFFFF is the escape, so that count and larger ones
  // follow it in 32 bits: 0x10003 becomes FF FF 03 00 01 00.
  for (int n : {0, 2, 0xFFFE, 0xFFFF, 0x10003}) {
    CStringList l;
    for (int i = 0; i < n; ++i) l.AddTail(i % 2 ? "" : "\x80");
    std::string bytes = Almacenar(l, dir);
    std::string cuenta =
        n < 0xFFFF ? std::string{char(n & 0xFF), char(n >> 8)}
                   : std::string{'\xFF',         '\xFF',
                                 char(n & 0xFF), char((n >> 8) & 0xFF),
                                 char(n >> 16),  '\0'};
    ASSERT_EQ(bytes.substr(0, cuenta.size()), cuenta) << n;
    CStringList vuelta;
    vuelta.AddTail("antes");  // loading appends
    Cargar(bytes, dir, &vuelta);
    ASSERT_EQ(vuelta.GetCount(), n + 1);
    EXPECT_EQ(vuelta.GetHead(), "antes");
    if (n) {
      EXPECT_EQ(vuelta.GetTail(), (n - 1) % 2 ? "" : "\x80");
    }
  }
}

TEST(ArchiveEncoding, AcceptsSixtyFourBitAndUtf16Lengths) {
  CarpetaTemporal dir;
  // All-ones values in the 8, 16 and 32-bit fields lead to a 64-bit length, here 2. The explicit
  // sizes keep the NUL bytes that a plain literal would end at.
  std::string larga = std::string("\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 9) +
                      std::string("\x02\x00\x00\x00\x00\x00\x00\x00", 8) + "ok";
  CStringList a;
  Cargar(larga, dir, &a);
  EXPECT_EQ(ComoVector(a), std::vector<std::string>{"ok"});
  // A UTF-16 string: the 0xFFFE marker, its length in characters, then
  // UTF-16LE; it arrives as Windows-1252.
  std::string unicode = std::string("\x01\x00\xFF\xFE\xFF\x03", 6) +
                        std::string("a\x00\xAC\x20\xF1\x00", 6);
  CStringList b;
  Cargar(unicode, dir, &b);
  EXPECT_EQ(ComoVector(b), std::vector<std::string>{"a\x80\xF1"});
}

TEST(ArchiveEncoding, TruncatedStreamsRaiseWithoutAllocatingTheClaim) {
  CarpetaTemporal dir;
  // Each stream ends before what its count or length promises. In the first, the count says 5, "a"
  // is read, and the end comes where the second length should be.
  const std::string casos[] = {
      std::string("\x05\x00\x01"
                  "a",
                  4),  // 5 strings, 1 there
      std::string("\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 9),  // 2 GiB claimed
      std::string("\x01\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
                  "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F",
                  17),                             // 64-bit claim
      std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6),  // cut in a count
      std::string("\x01", 1),
  };
  for (const std::string& bytes : casos) {
    CStringList l;
    try {
      Cargar(bytes, dir, &l);
      ADD_FAILURE() << "no exception";
    } catch (CArchiveException* e) {
      EXPECT_EQ(e->m_cause, CArchiveException::endOfFile);
      // The exception arrives as a pointer, so the handler that catches it has to dispose of it.
      e->Delete();
    }
  }
}

TEST(CFileTest, OpeningFailuresInBothForms) {
  CarpetaTemporal dir;
  std::string falta = dir.Archivo("no-existe.txt");
  try {
    CFile f(falta.c_str(), CFile::modeRead);
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e->m_strFileName, CString(falta));
    char mensaje[256];
    EXPECT_TRUE(e->GetErrorMessage(mensaje, sizeof mensaje));
    EXPECT_NE(std::string(mensaje).find("no-existe.txt"), std::string::npos);
    e->Delete();
  }
  // Open reports failure by its return value and fills the exception object if one is passed. That
  // object is a local here, so it gets no Delete.
  CFile g;
  CFileException error;
  EXPECT_FALSE(g.Open(falta.c_str(), CFile::modeRead, &error));
  EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
  EXPECT_FALSE(g.Open(falta.c_str(), CFile::modeRead));
}

TEST(CFileTest, CreateTruncatesAndWritesExactBytes) {
  CarpetaTemporal dir;
  // The old text has 24 bytes and the new one 5, so a file that was not truncated would show a
  // leftover tail. The line feed must also stay a single byte.
  std::string ruta = dir.Escribir("f.txt", "contenido anterior largo");
  {
    CFile f(ruta.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store, 4096);
    ar.WriteString("a\tb\n");
    ar.WriteString(CString("\x80"));
    ar.Close();
  }
  EXPECT_EQ(LeerArchivo(ruta), "a\tb\n\x80");
}

TEST(CFileTest, ReadingADirectoryRaisesAFileException) {
  CarpetaTemporal dir;
  // Opening a folder for reading is expected to succeed, which is why it stands outside the try
  // block; the error appears at the first read.
  CFile f(dir.Ruta().c_str(), CFile::modeRead);
  CArchive ar(&f, CArchive::load, 4096);
  CString linea;
  try {
    ar.ReadString(linea);
    ADD_FAILURE() << "no exception";
  } catch (CFileException* e) {
    e->Delete();
  }
}

// Writing and reading happen in turn on one thread. That cannot block on the write, because the 11
// bytes (count 2, length 1, text 8) fit in the pipe. Flush sends them before the reading side
// starts.
TEST(CArchiveTest, WorksOverAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  {
    CFile escritura(fds[1], true);
    CArchive ar(&escritura, CArchive::store, 4096);
    CStringList l;
    l.AddTail("EJECUTAR");
    l.Serialize(ar);
    ar.Flush();
  }
  CFile lectura(fds[0], true);
  CArchive ar(&lectura, CArchive::load, 4096);
  CStringList l;
  l.Serialize(ar);
  EXPECT_EQ(ComoVector(l), std::vector<std::string>{"EJECUTAR"});
}

}  // namespace
