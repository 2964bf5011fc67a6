// The safe file writer: what it refuses to replace, the permissions and
// owner it keeps, outputs committed together, temporaries removed on demand.
#include "plataforma/escritura.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "comun/apoyo.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entradas(const std::string& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta))
    r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

// Only regular files are replaced: a folder, a pipe, a socket and a link to
// a pipe are refused before anything is written, and stay what they were.
TEST(CEscrituraSegura, RefusesWhatIsNoRegularFile) {
  prueba::CarpetaTemporal carpeta;
  const std::string c = carpeta.Ruta() + "/";
  fs::create_directory(c + "carpeta");
  ASSERT_EQ(::mkfifo((c + "tuberia").c_str(), 0600), 0);
  int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un dir = {};
  dir.sun_family = AF_UNIX;
  const std::string enchufe = c + "enchufe";
  ASSERT_LT(enchufe.size(), sizeof dir.sun_path);
  std::strcpy(dir.sun_path, enchufe.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  ::close(s);
  fs::create_symlink(c + "tuberia", c + "enlace");
  const std::vector<std::string> antes = Entradas(carpeta.Ruta());
  for (const char* nombre : {"carpeta", "tuberia", "enchufe", "enlace"}) {
    SCOPED_TRACE(nombre);
    try {
      CEscrituraSegura::Escribir((c + nombre).c_str(), "datos");
      ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_strFileName, CString((c + nombre).c_str()));
      e->Delete();
    }
  }
  EXPECT_EQ(Entradas(carpeta.Ruta()), antes);
  EXPECT_TRUE(fs::is_directory(c + "carpeta"));
  EXPECT_TRUE(fs::is_fifo(c + "tuberia"));
  EXPECT_TRUE(fs::is_socket(enchufe));
  EXPECT_TRUE(fs::is_symlink(c + "enlace"));
}

// The fresh file is private while it is written; the replaced file's mode
// (set-group-id bit included) and, where the process may set them, its
// owner and group come back on the new one.
TEST(CEscrituraSegura, FreshFileIsPrivateAndTakesTheReplacedOnesModeAndOwner) {
  prueba::CarpetaTemporal carpeta;
  const std::string ruta = carpeta.Escribir("a.QX", "viejo");
  ASSERT_EQ(::chmod(ruta.c_str(), 02640), 0);
  const bool raiz = ::geteuid() == 0;
  if (raiz) {
    ASSERT_EQ(::chown(ruta.c_str(), 4321, 8765), 0);
  }
  {
    CEscrituraSegura e(ruta.c_str());
    e.Agregar("nuevo");
    for (const std::string& n : Entradas(carpeta.Ruta())) {
      if (n == "a.QX") continue;
      struct stat st;
      ASSERT_EQ(::stat(carpeta.Archivo(n).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0600u) << n;
    }
    e.Confirmar();
  }
  struct stat st;
  ASSERT_EQ(::stat(ruta.c_str(), &st), 0);
  EXPECT_EQ(prueba::LeerArchivo(ruta), "nuevo");
  EXPECT_EQ(st.st_mode & 07777, 02640u);
  if (raiz) {
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 8765u);
  }
  EXPECT_EQ(Entradas(carpeta.Ruta()), std::vector<std::string>{"a.QX"});
}

// Outputs committed together: when one of them cannot be put in place, none
// is, whether the fault shows before the first rename (a target that has
// become a folder) or only at a later rename (its fresh file is gone).
TEST(CEscrituraSegura, OutputsCommittedTogetherOrNotAtAll) {
  for (bool tardio : {false, true}) {
    SCOPED_TRACE(tardio ? "a later rename fails" : "a target is a folder");
    prueba::CarpetaTemporal carpeta;
    const std::string a = carpeta.Escribir("a.QX", "viejo a");
    const std::string b = carpeta.Archivo("b.svg");
    const std::string c = carpeta.Escribir("c.png", "viejo c");
    std::unique_ptr<CEscrituraSegura> ea(new CEscrituraSegura(a.c_str()));
    std::unique_ptr<CEscrituraSegura> eb(new CEscrituraSegura(b.c_str()));
    ea->Agregar("nuevo a");
    eb->Agregar("nuevo b");
    std::vector<std::string> antes = Entradas(carpeta.Ruta());
    std::unique_ptr<CEscrituraSegura> ec(new CEscrituraSegura(c.c_str()));
    ec->Agregar("nuevo c");
    if (tardio) {
      // c's fresh file is the one entry that came with ec.
      for (const std::string& n : Entradas(carpeta.Ruta()))
        if (std::find(antes.begin(), antes.end(), n) == antes.end()) {
          ASSERT_EQ(::unlink(carpeta.Archivo(n).c_str()), 0);
        }
    } else {
      ASSERT_EQ(::unlink(c.c_str()), 0);
      fs::create_directory(c);
    }
    try {
      CEscrituraSegura::ConfirmarJuntas({ea.get(), eb.get(), ec.get()});
      ADD_FAILURE() << "no exception";
    } catch (CFileException* e) {
      EXPECT_EQ(e->m_strFileName, CString(c.c_str()));
      e->Delete();
    }
    ea.reset();
    eb.reset();
    ec.reset();
    EXPECT_EQ(prueba::LeerArchivo(a), "viejo a");
    EXPECT_FALSE(fs::exists(b));
    if (tardio) {
      EXPECT_EQ(prueba::LeerArchivo(c), "viejo c");
    }
    EXPECT_EQ(Entradas(carpeta.Ruta()),
              (std::vector<std::string>{"a.QX", "c.png"}));
  }
}

// QuitarTemporales, the signal handler's part, removes the fresh files of
// the writes in progress and nothing else.
TEST(CEscrituraSegura, QuitarTemporalesRemovesTheFreshFiles) {
  prueba::CarpetaTemporal carpeta;
  const std::string a = carpeta.Escribir("a.QX", "viejo");
  CEscrituraSegura ea(a.c_str());
  CEscrituraSegura eb(carpeta.Archivo("b.svg").c_str());
  ea.Agregar("nuevo");
  EXPECT_EQ(Entradas(carpeta.Ruta()).size(), 3u);
  CEscrituraSegura::QuitarTemporales();
  EXPECT_EQ(Entradas(carpeta.Ruta()), std::vector<std::string>{"a.QX"});
  EXPECT_EQ(prueba::LeerArchivo(a), "viejo");
}

}  // namespace
