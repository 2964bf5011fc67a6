// The execution exchange end to end: a document's processor sends its
// definition to `tramora motor` over real pipes and rewrites the answer.
#include "motor/intercambio.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "docs/cargar.h"
#include "docs/docturing.h"
#include "procesadores/procesador.h"

namespace {

using V = std::vector<std::string>;
const std::string kEjemplos =
    std::string(TRAMORA_DIR_PRUEBAS) + "/../ejemplos/";

// `tramora motor` in the examples folder, fed and read through pipes.
class CProcesoMotor {
 public:
  CProcesoMotor() {
    int hacia[2], desde[2];
    EXPECT_EQ(pipe(hacia), 0);
    EXPECT_EQ(pipe(desde), 0);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(kEjemplos.c_str()) != 0) _exit(127);
      dup2(hacia[0], 0);
      dup2(desde[1], 1);
      for (int fd : {hacia[0], hacia[1], desde[0], desde[1]}) close(fd);
      execl(TRAMORA_HERRAMIENTA, TRAMORA_HERRAMIENTA, "motor", nullptr);
      _exit(127);
    }
    close(hacia[0]);
    close(desde[1]);
    escribir_ = hacia[1];
    leer_ = desde[0];
  }
  ~CProcesoMotor() { Terminar(); }
  // Closes the request pipe: the engine ends at the end of its input.
  int Terminar() {
    if (pid_ <= 0) return estado_;
    close(escribir_);
    close(leer_);
    waitpid(pid_, &estado_, 0);
    pid_ = -1;
    return estado_;
  }
  int escribir_ = -1, leer_ = -1;

 private:
  pid_t pid_ = -1;
  int estado_ = -1;
};

// One request of the document's processor and its rewritten answer.
struct CIntercambio {
  explicit CIntercambio(CDocAutomata* doc)
      : salida(motor.escribir_),
        entrada(motor.leer_),
        archivoSalida(&salida, CArchive::store),
        archivoEntrada(&entrada, CArchive::load) {
    doc->GenerarDefinicion();
    procesador = doc->GetProcesador();
    procesador->SetCanales(&archivoEntrada, &archivoSalida, &resultado);
  }
  V Correr() {
    resultado.RemoveAll();
    procesador->Ejecutar("");
    procesador->Recibir();
    return prueba::ComoVector(resultado);
  }
  CProcesoMotor motor;
  CFile salida, entrada;
  CArchive archivoSalida, archivoEntrada;
  CStringList resultado;
  CProcesador* procesador = nullptr;
};

TEST(IntercambioMotor, ProcessorsGetTheirRunsBackWithStateNames) {
  if (std::string(TRAMORA_HERRAMIENTA).empty()) GTEST_SKIP();
  signal(SIGPIPE, SIG_IGN);
  {
    // A translator: the output word comes back through the result lines.
    auto doc =
        prueba::CargarArchivo<CDocFinito>(kEjemplos + "complemento.finito");
    CIntercambio i(doc.get());
    for (const char* s : {"0", "1", "1"}) doc->GetCintaEntrada().AddTail(s);
    V r = i.Correr();
    EXPECT_EQ(r.size(), 3u);
    EXPECT_EQ(r.back(), "inversi\xF3n\t0\tinversi\xF3n\t1");
    EXPECT_EQ(i.procesador->GetSalida(), "100");
    // A second request on the same pipes.
    doc->GetCintaEntrada().AddTail("0");
    i.Correr();
    EXPECT_EQ(i.procesador->GetSalida(), "1001");
    EXPECT_EQ(i.motor.Terminar(), 0);
  }
  {
    auto doc = prueba::CargarArchivo<CDocPila>(kEjemplos + "anbn.pila");
    CIntercambio i(doc.get());
    for (const char* s : {"a", "b"}) doc->GetCintaEntrada().AddTail(s);
    EXPECT_EQ(i.Correr(),
              (V{"q1\t\x80\tq2\tZ\tZ\t\x80", "q0\tb\tq1\tA\t\x80\t\x80",
                 "q0\ta\tq0\tZ\tA Z\t\x80", "q0"}));
  }
  {
    // The copier calls its submodule, read by the engine from its folder.
    auto doc = prueba::CargarArchivo<CDocTuring>(kEjemplos + "copia.turing");
    CIntercambio i(doc.get());
    V r = i.Correr();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1],
              "q0\t\x80\t\x80\t\x80\tN\t\x80\tI\t@Rebobinar:aceptada\tq1");
  }
}

// The engine's end in this process, over pipes, for malformed requests.
TEST(IntercambioMotor, MalformedRequestsAreAnsweredWithAnError) {
  int hacia[2], desde[2];
  ASSERT_EQ(pipe(hacia), 0);
  ASSERT_EQ(pipe(desde), 0);
  {
    CFile pide(hacia[1]);
    CArchive ar(&pide, CArchive::store);
    for (V pedido :
         {V{"hola\n"}, V{"", "TIPO\t\t9 \n", "EJECUTAR_MAQUINA\n"}}) {
      CStringList l;
      prueba::Llenar(&l, pedido);
      l.Serialize(ar);
    }
    ar.Close();
  }
  close(hacia[1]);
  {
    CFile lee(hacia[0]), responde(desde[1]);
    CArchive entrada(&lee, CArchive::load), salida(&responde, CArchive::store);
    CServidorMotor servidor(&entrada, &salida, nullptr);
    EXPECT_EQ(servidor.Servir(), 2);
    salida.Close();
  }
  close(hacia[0]);
  close(desde[1]);
  CFile lee(desde[0]);
  CArchive ar(&lee, CArchive::load);
  for (const char* por_que : {"EJECUTAR_MAQUINA", "TIPO"}) {
    CString linea;
    ASSERT_TRUE(ar.ReadString(linea));
    EXPECT_EQ(linea, "RESULTADO_EJECUCION");
    ASSERT_TRUE(ar.ReadString(linea));
    EXPECT_EQ(linea.Left(6), "ERROR\t");
    EXPECT_NE(linea.Find(por_que), -1) << linea.GetString();
    CStringList l;
    l.Serialize(ar);
    EXPECT_TRUE(l.IsEmpty());
  }
  close(desde[0]);
}

}  // namespace
