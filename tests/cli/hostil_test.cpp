// End-to-end tests of the host against hostile files and failed writes: exit
// codes, peak memory, time, and the files left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "apoyo_cli.h"
#include "comun/apoyo.h"

namespace prueba {
namespace {

namespace fs = std::filesystem;

// One run of the host, measured.
struct CMedida {
  int codigo = -1;  // exit code; -1 when a signal ended it
  int senal = 0;
  bool vencida = false;     // killed after its time ran out
  long long memoriaKb = 0;  // peak resident memory of the run
  std::string errores;
};

struct COpcionesRun {
  std::string carpeta;
  std::vector<std::string> entorno;  // NAME=value
  int segundos = 120;                // past this the run counts as a hang
  long long limiteArchivo = -1;      // RLIMIT_FSIZE in bytes, -1 none
  std::string salida = "/dev/null";  // standard output
  // Called with the child's pid while it runs (every millisecond) until it
  // returns true.
  std::function<bool(pid_t)> mientras;
};

long long MemoriaPropiaKb() {
  struct rusage r;
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

CMedida Medir(const std::vector<std::string>& argumentos,
              const COpcionesRun& o = COpcionesRun()) {
  CarpetaTemporal temporal;
  const std::string err = temporal.Archivo("errores");
  pid_t pid = LanzarTramora(argumentos, o.carpeta, o.salida, err, [&] {
    MedirMemoriaViva();
    for (const std::string& e : o.entorno) putenv(strdup(e.c_str()));
    if (o.limiteArchivo >= 0) {
      struct rlimit l = {static_cast<rlim_t>(o.limiteArchivo),
                         static_cast<rlim_t>(o.limiteArchivo)};
      setrlimit(RLIMIT_FSIZE, &l);
    }
  });
  CMedida m;
  const auto fin =
      std::chrono::steady_clock::now() + std::chrono::seconds(o.segundos);
  bool vigilar = static_cast<bool>(o.mientras);
  int estado = 0;
  struct rusage uso;
  for (;;) {
    pid_t r = wait4(pid, &estado, WNOHANG, &uso);
    if (r == pid) break;
    if (vigilar) vigilar = !o.mientras(pid);
    if (std::chrono::steady_clock::now() > fin) {
      kill(pid, SIGKILL);
      wait4(pid, &estado, 0, &uso);
      m.vencida = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  m.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  m.senal = WIFSIGNALED(estado) ? WTERMSIG(estado) : 0;
  m.memoriaKb = uso.ru_maxrss;
  m.errores = LeerArchivo(err);
  return m;
}

// The entries of a folder other than the given ones.
std::vector<std::string> Sobrantes(const std::string& carpeta,
                                   const std::vector<std::string>& esperados) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta)) {
    const std::string nombre = e.path().filename().string();
    if (std::find(esperados.begin(), esperados.end(), nombre) ==
        esperados.end())
      r.push_back(nombre);
  }
  return r;
}

class Hostil : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(TRAMORA_HERRAMIENTA).empty())
      GTEST_SKIP() << "built without the command-line host";
  }
  std::string Ruta(const std::string& nombre) const {
    return carpeta_.Archivo(nombre);
  }
  CarpetaTemporal carpeta_;
};

// A failed command leaves every output as it was: the drawing's path is a
// folder, so the .QX that was written first must not replace the old one.
// Outputs that are no regular file are refused, and the same file named
// twice is a usage error.
TEST_F(Hostil, UnaOrdenFallidaNoTocaNingunaSalida) {
  const std::string qx = carpeta_.Escribir("keep.QX", "viejo\n");
  fs::create_directory(Ruta("d.svg"));
  const std::string tuberia = Ruta("tuberia.QX");
  ASSERT_EQ(mkfifo(tuberia.c_str(), 0600), 0);
  // A unix socket bound in the folder.
  const std::string enchufe = Ruta("enchufe.svg");
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un dir = {};
  dir.sun_family = AF_UNIX;
  ASSERT_LT(enchufe.size(), sizeof dir.sun_path);
  std::strcpy(dir.sun_path, enchufe.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir), 0);
  close(s);
  fs::create_symlink(tuberia, Ruta("enlace.QX"));
  struct Caso {
    std::vector<std::string> argumentos;
    int codigo;
  } casos[] = {
      {{"automata", "ab", "--guardar", qx, "-o", Ruta("d.svg")}, 1},
      {{"automata", "ab", "-o", Ruta("nuevo.svg"), "--guardar", tuberia}, 1},
      {{"automata", "ab", "--guardar", qx, "-o", enchufe}, 1},
      {{"automata", "ab", "--guardar", Ruta("enlace.QX")}, 1},
      {{"dibujar", Ejemplo("bloques.QX"), "-o", enchufe}, 1},
      {{"automata", "ab", "--guardar", Ruta("s.svg"), "-o", Ruta("s.svg")}, 2},
      {{"automata", "ab", "--guardar", qx, "-o", Ruta("./sub/../keep.QX")}, 2},
  };
  fs::create_directory(Ruta("sub"));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.argumentos[3] + " " + c.argumentos.back());
    CMedida m = Medir(c.argumentos);
    EXPECT_EQ(m.codigo, c.codigo) << m.errores;
    EXPECT_EQ(m.errores.rfind("tramora: ", 0), 0u) << m.errores;
    EXPECT_EQ(LeerArchivo(qx), "viejo\n");
    EXPECT_TRUE(fs::is_directory(Ruta("d.svg")));
    EXPECT_TRUE(fs::is_fifo(tuberia));
    EXPECT_TRUE(fs::is_socket(enchufe));
    EXPECT_EQ(Sobrantes(carpeta_.Ruta(), {"keep.QX", "d.svg", "tuberia.QX",
                                          "enchufe.svg", "enlace.QX", "sub"}),
              std::vector<std::string>{});
  }
}

// A replaced file keeps its permissions; a new one gets those of a plain
// creation.
TEST_F(Hostil, GuardarConservaLosPermisos) {
  const std::string privado = carpeta_.Escribir("privado.QX", "viejo\n");
  const std::string dibujo = carpeta_.Escribir("privado.svg", "viejo\n");
  chmod(privado.c_str(), 0600);
  chmod(dibujo.c_str(), 0640);
  CMedida m = Medir({"automata", "a*b", "--guardar", privado, "-o", dibujo});
  ASSERT_EQ(m.codigo, 0) << m.errores;
  struct stat st;
  ASSERT_EQ(stat(privado.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(LeerArchivo(privado).rfind("Tipo: Finito\n", 0), 0u);
  ASSERT_EQ(stat(dibujo.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  const mode_t mascara = umask(0);
  umask(mascara);
  ASSERT_EQ(Medir({"automata", "a", "--guardar", Ruta("nuevo.QX")}).codigo, 0);
  ASSERT_EQ(stat(Ruta("nuevo.QX").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0666u & ~mascara);
}

// A long description being written when a termination signal comes: the
// process ends by that signal and its temporary file goes with it. Under a
// file-size limit the write fails as a file problem naming the file.
TEST_F(Hostil, SenalesYLimitesNoDejanTemporales) {
  // A few megabytes of description: long enough to be caught writing.
  const std::string expresion = "(" + std::string(3000, 'a') + ")*";
  // The child is stopped as soon as a file shows up; it gets the signal
  // only when what it has written so far is temporaries alone. A busy
  // machine may let a run finish a file between two looks: that run is
  // left out and another one tried.
  for (int senal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(senal);
    bool atrapada = false;
    for (int intento = 0; intento < 20 && !atrapada; ++intento) {
      CarpetaTemporal carpeta;
      COpcionesRun o;
      o.carpeta = carpeta.Ruta();
      o.mientras = [&](pid_t pid) {
        if (Sobrantes(carpeta.Ruta(), {}).empty()) return false;
        kill(pid, SIGSTOP);
        // Waits for the stop without reaping: an end is left to Medir.
        siginfo_t info = {};
        if (waitid(P_PID, static_cast<id_t>(pid), &info,
                   WSTOPPED | WEXITED | WNOWAIT) != 0 ||
            info.si_code != CLD_STOPPED)
          return true;
        const std::vector<std::string> hay = Sobrantes(carpeta.Ruta(), {});
        atrapada = !hay.empty();
        for (const std::string& nombre : hay)
          atrapada = atrapada && nombre.find(".tmp-") != std::string::npos;
        kill(pid, atrapada ? senal : SIGKILL);
        kill(pid, SIGCONT);
        return true;
      };
      CMedida m = Medir(
          {"automata", expresion, "--guardar", "grande.QX", "-o", "grande.svg"},
          o);
      if (!atrapada) continue;
      EXPECT_EQ(m.senal, senal);
      EXPECT_EQ(Sobrantes(carpeta.Ruta(), {}), std::vector<std::string>{});
    }
    EXPECT_TRUE(atrapada) << "every run ended a file before it was stopped";
  }
  COpcionesRun o;
  o.carpeta = carpeta_.Ruta();
  o.limiteArchivo = 64 * 1024;
  for (const std::vector<std::string>& argumentos :
       {std::vector<std::string>{"automata", expresion, "--guardar",
                                 "grande.QX"},
        std::vector<std::string>{"dibujar", Ejemplo("bloques.QX"), "-o",
                                 "grande.svg", "--disponer"}}) {
    SCOPED_TRACE(argumentos[0]);
    if (argumentos[0] == "dibujar") o.limiteArchivo = 1000;
    CMedida m = Medir(argumentos, o);
    EXPECT_EQ(m.codigo, 1) << m.errores;
    EXPECT_NE(m.errores.find("grande."), std::string::npos) << m.errores;
    EXPECT_NE(m.errores.find("disco lleno"), std::string::npos) << m.errores;
    EXPECT_EQ(Sobrantes(carpeta_.Ruta(), {}), std::vector<std::string>{});
  }
}

// Help and version that cannot be written are a file problem, as any
// other output is.
TEST_F(Hostil, AyudaSinDondeEscribirla) {
  COpcionesRun o;
  o.salida = "/dev/full";
  for (const std::vector<std::string>& argumentos :
       {std::vector<std::string>{"--help"},
        {"--version"},
        {"automata", "--help"},
        {"definicion", "--version"},
        {"verificar", "a", "b"}}) {
    SCOPED_TRACE(argumentos[0]);
    CMedida m = Medir(argumentos, o);
    EXPECT_EQ(m.codigo, 1) << m.errores;
    EXPECT_NE(m.errores.find("no se pudo escribir"), std::string::npos);
  }
}

// The definition of a saved automaton needs no temporary folder.
TEST_F(Hostil, DefinicionSinCarpetaTemporal) {
  const std::string qx = Ruta("a.QX");
  ASSERT_EQ(Medir({"automata", "(a+b)*abb", "--guardar", qx}).codigo, 0);
  COpcionesRun o;
  o.entorno = {"TMPDIR=/nonexistent"};
  o.salida = carpeta_.Escribir("salida", "");
  CMedida m = Medir({"definicion", qx}, o);
  EXPECT_EQ(m.codigo, 0) << m.errores;
  const CResultado r = Tramora({"definicion", qx});
  ASSERT_EQ(r.codigo, 0);
  EXPECT_EQ(LeerArchivo(o.salida), r.salida);
  EXPECT_NE(r.salida.find("TRANSICIONES\t16\n"), std::string::npos);
}

// Malformed UTF-8 is called so, whatever the malformation; characters that
// Windows-1252 lacks are named.
TEST_F(Hostil, UtfMalFormadoSeLlamaAsi) {
  struct Caso {
    std::string texto;
    bool malFormado;
  } casos[] = {
      {"a\xED\xA0\x80", true},                            // a surrogate
      {"a\xED\xBF\xBF", true},                            // the last surrogate
      {"a\xF4\x90\x80\x80", true},                        // past U+10FFFF
      {"a\xF7\xBF\xBF\xBF", true},  {"a\xC0\xAF", true},  // overlong
      {"a\xE0\x80\xAF", true},      {"a\xC3", true},      // cut short
      {"a\xCE\xBB", false},                               // lambda
      {"a\xF0\x9F\x98\x80", false},                       // an emoji
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.texto);
    for (const std::vector<std::string>& argumentos :
         {std::vector<std::string>{"verificar", c.texto, "b"},
          std::vector<std::string>{"simbolos", "--alfabeto", "a,b", c.texto}}) {
      CMedida m = Medir(argumentos);
      EXPECT_EQ(m.codigo, 2) << m.errores;
      EXPECT_EQ(m.errores.find("no es UTF-8 válido") != std::string::npos,
                c.malFormado)
          << m.errores;
      EXPECT_EQ(
          m.errores.find("no existe en Windows-1252") != std::string::npos,
          !c.malFormado)
          << m.errores;
    }
  }
}

// ---------------------------------------------------------------------------
// The hostile-file table.

// Writes a file of n copies of the piece after the head, without holding it
// whole.
void EscribirRepetido(const std::string& ruta, const std::string& cabeza,
                      const std::string& pieza, long long n,
                      const std::string& cola = "") {
  std::ofstream f(ruta, std::ios::binary);
  f << cabeza;
  std::string bloque;
  for (int i = 0; i < 4096; ++i) bloque += pieza;
  for (; n >= 4096; n -= 4096) f << bloque;
  for (; n > 0; --n) f << pieza;
  f << cola;
}

const char kCabezaFinita[] =
    "Tipo: Finito\n"
    "Estados: %s\n"
    "Transiciones: %s\n"
    "Es traductor: No\n"
    "Tama\xF1o alfabeto: %s\n"
    "Tama\xF1o alfabeto traducci\xF3n: %s\n"
    "Descripci\xF3n de estados:\n";

std::string CabezaFinita(const std::string& estados,
                         const std::string& transiciones,
                         const std::string& alfabeto = "1",
                         const std::string& traduccion = "0") {
  char b[512];
  std::snprintf(b, sizeof b, kCabezaFinita, estados.c_str(),
                transiciones.c_str(), alfabeto.c_str(), traduccion.c_str());
  return b;
}

std::string Estado(int id, const std::string& nombre, bool inicial,
                   bool final) {
  return "\tId: " + std::to_string(id) + "\n\tNombre: " + nombre +
         "\n\tInicial: " + (inicial ? "Si" : "No") +
         "\n\tFinal: " + (final ? "Si" : "No") +
         "\n\tDescripci\xF3n visual:\n\t\tPosici\xF3n: (50, 70)\n";
}

const char kTransicion[] =
    "Transici\xF3n: 0\n\tId.Origen: 0\n\tId.Destino: 1\n\tEtiquetas: 1\n"
    "\t\tEtiqueta 0: %s\n\tTraduccion: 0\n";

std::string Finito(const std::string& nombre0, const std::string& etiqueta) {
  char t[256];
  std::snprintf(t, sizeof t, kTransicion, etiqueta.c_str());
  return CabezaFinita("2", "1") + Estado(0, nombre0, true, false) +
         Estado(1, "e1", false, true) + "Descripci\xF3n de Transiciones:\n" +
         t + "Alfabeto reconocido:\n" + etiqueta +
         "\nAlfabeto traducci\xF3n: \n";
}

std::string Turing(const std::vector<std::string>& submodulos,
                   const std::string& cintas = "1") {
  std::string r =
      "Tipo: Maquina de Turing\nEstados: 2\nTransiciones: 1\n"
      "Tama\xF1o alfabeto: 1\nCantidad de cintas: " +
      cintas +
      "\nEstados:\nq0\nq1\nCintas:\nEntrada\nTransiciones:\n"
      "N\xFAmero\tEstado\n0\tq0\ta\ta\tD\t@M(q0,q1,(Entrada))\n"
      "Alfabeto:\na\nEstado final: q1\nSubm\xF3"
      "dulos:\nCantidad: " +
      std::to_string(submodulos.size()) + "\n";
  for (size_t i = 0; i < submodulos.size(); ++i)
    r += "M" + std::to_string(i) + "\t" + submodulos[i] + "\n";
  return r;
}

// One hostile file and what each command must answer to it.
struct CArchivoHostil {
  std::string nombre;
  // Exit codes of definicion, expresion, dibujar, verificar --archivo
  // (dibujar draws pushdown automata and Turing machines too).
  int definicion, expresion, dibujar, verificar;
};

// Every hostile machine file through every command that reads a file, and
// its first line through the two that take text: no crash, no hang, the
// exit code of its kind of problem, and memory within 64 MB + 16 times the
// bytes of the files read and written (a drawing of many states is rightly
// many times larger than the file that lists them). The memory of the test
// itself, which a child starts with, is allowed on top; under the address
// sanitizer its cache of freed blocks is kept small, so that the peak is
// that of live memory.
TEST_F(Hostil, ArchivosHostiles) {
  const std::string c = carpeta_.Ruta() + "/";
  std::vector<CArchivoHostil> tabla;
  auto Agregar = [&](const std::string& nombre, const std::string& bytes,
                     CArchivoHostil esperado) {
    carpeta_.Escribir(nombre, bytes);
    esperado.nombre = nombre;
    tabla.push_back(esperado);
  };
  const std::string sano = Finito("e0", "a");
  Agregar("enormes.finito",
          CabezaFinita("2147483647", "99999999999999999", "2147483647",
                       "2147483647") +
              Estado(0, "a", true, true),
          {"", 0, 0, 0, 2});
  Agregar("negativos.finito",
          CabezaFinita("-5", "-2147483648", "-1", "-99") + Estado(0, "a", 1, 0),
          {"", 0, 0, 0, 2});
  Agregar("negativos.pila",
          "Tipo: Pila\nEstados: -1\nTransiciones: -1\nEs traductor: Si\n"
          "Alfabeto: -1\nTraduccion: -7\nPila: -2147483648\nInicial: Z\n",
          {"", 0, 1, 0, 0});
  Agregar("enormes.turing",
          "Tipo: Maquina de Turing\nEstados: 2000000000\n"
          "Transiciones: 2000000000\nTama\xF1o alfabeto: 2000000000\n"
          "Cantidad de cintas: 2000000000\nEstados:\nq0\nCintas:\n" +
              std::string(20000, '\n'),
          {"", 0, 1, 0, 2});
  std::string nul = sano;
  nul.replace(nul.find("e0"), 2, std::string("e\0x", 3));
  nul.insert(nul.find("Etiqueta 0: a") + 13, std::string("\0b", 2));
  Agregar("nul.finito", nul, {"", 0, 0, 0, 2});
  Agregar("bom.finito", "\xEF\xBB\xBF" + sano, {"", 0, 0, 0, 2});
  std::string cr = sano;
  for (char& x : cr)
    if (x == '\n') x = '\r';
  Agregar("cr.finito", cr, {"", 1, 1, 1, 2});
  Agregar("bytes.finito", Finito("\x81\x8D\x8F\x90\x9D", "\x90\x9D"),
          {"", 0, 0, 0, 2});
  Agregar("cortado.finito", sano.substr(0, sano.size() / 2), {"", 0, 0, 0, 2});
  const std::string turing = Turing({});
  Agregar("cortado.turing", turing.substr(0, turing.find("\t@M") + 4),
          {"", 0, 1, 0, 2});
  // A line of 50 MB, as a state name.
  const size_t nombre0 = sano.find("\tNombre: e0") + 9;
  EscribirRepetido(c + "linea.finito", sano.substr(0, nombre0), "x", 50 << 20,
                   sano.substr(nombre0));
  tabla.push_back({"linea.finito", 0, 0, 0, 2});
  // Millions of lines past what the header asks for: nothing is held of
  // them.
  EscribirRepetido(c + "vacias.finito", "Tipo: Finito\n", "\n", 5 << 20);
  tabla.push_back({"vacias.finito", 0, 0, 0, 0});
  // Many states of one id without a name: their free names come in order.
  EscribirRepetido(c + "repetidos.finito", CabezaFinita("40000", "0"),
                   "7\n\n\n\n\n\n", 40000, "\n\n");
  tabla.push_back({"repetidos.finito", 0, 0, 0, 2});

  // Submodules naming what is no machine file, or the machine itself.
  ASSERT_EQ(mkfifo((c + "fifo").c_str(), 0600), 0);
  fs::create_directory(c + "carpeta");
  Agregar("raros.turing",
          Turing({"/dev/zero", "/dev/null", "fifo", "carpeta", "..", ".",
                  "raros.turing", "no-existe", "", "/dev/tty"}),
          {"", 0, 1, 0, 2});
  Agregar("ciclo_a.turing", Turing({"ciclo_b.turing", "ciclo_a.turing"}),
          {"", 0, 1, 0, 2});
  Agregar("ciclo_b.turing", Turing({"ciclo_a.turing"}), {"", 0, 1, 0, 2});
  // One 20 MB file of short lines, no labels, named under ten spellings.
  EscribirRepetido(c + "grande.mt", "", "Tipo\n", 4 << 20);
  std::vector<std::string> nombres;
  std::string nombre = "grande.mt";
  for (int i = 0; i < 10; ++i, nombre = "./" + nombre)
    nombres.push_back(nombre);
  Agregar("diez.turing", Turing(nombres), {"", 0, 1, 0, 2});

  // Alphabet files (UTF-8, a symbol a line), which are no machine.
  EscribirRepetido(c + "simbolo.txt", "", "a", 30 << 20, "\n");
  tabla.push_back({"simbolo.txt", 1, 1, 1, 0});
  // A long symbol that begins with a short one: every suffix of it is a
  // dangling suffix to follow.
  EscribirRepetido(c + "prefijo.txt", "a\n", "a", 3 << 20, "b\n");
  tabla.push_back({"prefijo.txt", 1, 1, 1, 0});
  Agregar("alfabeto_raro.txt",
          "\xEF\xBB\xBF"
          "a\r\n" +
              std::string("b\0c\n", 4) + "ab\rba\r\n\n\n",
          {"", 1, 1, 1, 0});
  Agregar("alfabeto_mal.txt", "a\n\xED\xA0\x80\n", {"", 1, 1, 1, 2});

  for (const CArchivoHostil& a : tabla) {
    SCOPED_TRACE(a.nombre);
    const std::string ruta = c + a.nombre;
    const long long bytes = static_cast<long long>(fs::file_size(ruta));
    // The submodule files count as read once each.
    const long long leidos =
        bytes + (a.nombre == "diez.turing"
                     ? static_cast<long long>(fs::file_size(c + "grande.mt"))
                     : 0);
    std::string primera;
    {
      std::ifstream f(ruta, std::ios::binary);
      std::getline(f, primera);
      primera = primera.substr(0, 4096);
    }
    struct Orden {
      std::vector<std::string> argumentos;
      int codigo;  // -1: any of 0 and 2; -3: any of 0, 2 and 3 (no cut)
    } ordenes[] = {
        {{"definicion", ruta}, a.definicion},
        {{"expresion", ruta}, a.expresion},
        {{"dibujar", ruta, "-o", c + "dibujo.svg"}, a.dibujar},
        {{"verificar", "--archivo", ruta}, a.verificar},
        {{"automata", primera}, -1},
        {{"simbolos", "--alfabeto", "a,b", primera}, -3},
    };
    for (const Orden& o : ordenes) {
      SCOPED_TRACE(o.argumentos[0]);
      COpcionesRun opciones;
      opciones.carpeta = carpeta_.Ruta();
      opciones.salida = c + "salida";
      fs::remove(c + "dibujo.svg");
      const long long propia = MemoriaPropiaKb();
      CMedida m = Medir(o.argumentos, opciones);
      long long escritos = static_cast<long long>(fs::file_size(c + "salida"));
      if (fs::exists(c + "dibujo.svg"))
        escritos += static_cast<long long>(fs::file_size(c + "dibujo.svg"));
      EXPECT_FALSE(m.vencida);
      EXPECT_EQ(m.senal, 0);
      if (o.codigo >= 0)
        EXPECT_EQ(m.codigo, o.codigo) << m.errores;
      else
        EXPECT_TRUE(m.codigo == 0 || m.codigo == 2 ||
                    (o.codigo == -3 && m.codigo == 3))
            << m.errores;
      if (m.codigo != 0 && m.codigo != 3) {
        EXPECT_EQ(m.errores.rfind("tramora: ", 0), 0u);
      }
      // What a failed run wrote is not there to count: its exit, signal and
      // messages tell why.
      EXPECT_LE(m.memoriaKb,
                propia + 64 * 1024 + 16 * (leidos + escritos) / 1024)
          << "own " << propia << " KB, read " << leidos << " B, written "
          << escritos << " B, exit " << m.codigo << ", signal " << m.senal
          << (m.vencida ? ", out of time" : "") << ": " << m.errores;
    }
  }
}

}  // namespace
}  // namespace prueba
