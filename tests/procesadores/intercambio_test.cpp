#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "docs/cargar.h"
#include "docs/docautomata.h"
#include "procesadores/procesador.h"

namespace {

using prueba::CargarFixture;
using prueba::ComoVector;
using prueba::Llenar;
using V = std::vector<std::string>;

// Writes what the engine sends back: the result message, a line the
// processor drops, and the result lines as a string list.
void EscribirResultado(CArchive& ar, const char* mensaje, const V& lineas) {
  ar.WriteString(CString(mensaje) + "\n");
  ar.WriteString("3 pasos\n");
  CStringList l;
  Llenar(&l, lineas);
  l.Serialize(ar);
  ar.Flush();
}

// The engine at the other end of two pipes: it reads one definition and
// answers with a result. Runs on its own thread.
class CMotorDePrueba {
 public:
  explicit CMotorDePrueba(V resultado) : resultado_(std::move(resultado)) {
    EXPECT_EQ(pipe(haciaMotor_), 0);
    EXPECT_EQ(pipe(desdeMotor_), 0);
    hilo_ = std::thread([this] { Atender(); });
  }
  ~CMotorDePrueba() {
    if (hilo_.joinable()) hilo_.join();
    for (int fd :
         {haciaMotor_[0], haciaMotor_[1], desdeMotor_[0], desdeMotor_[1]})
      close(fd);
  }
  int Salida() const { return haciaMotor_[1]; }
  int Entrada() const { return desdeMotor_[0]; }
  // What the engine received; valid once Terminar returns.
  const V& Recibida() {
    Terminar();
    return recibida_;
  }
  void Terminar() {
    if (hilo_.joinable()) hilo_.join();
  }

 private:
  void Atender() {
    try {
      CFile leer(haciaMotor_[0]);
      CArchive entrada(&leer, CArchive::load);
      CStringList l;
      l.Serialize(entrada);
      recibida_ = ComoVector(l);
      CFile escribir(desdeMotor_[1]);
      CArchive salida(&escribir, CArchive::store);
      EscribirResultado(salida, "RESULTADO_EJECUCION", resultado_);
    } catch (CException* e) {
      ADD_FAILURE() << e->Mensaje().GetString();
      e->Delete();
    }
  }

  V resultado_;
  V recibida_;
  int haciaMotor_[2] = {-1, -1};
  int desdeMotor_[2] = {-1, -1};
  std::thread hilo_;
};

// Runs one exchange of the document's processor with the engine.
struct Intercambio {
  Intercambio(CDocAutomata& doc, V resultado)
      : motor(std::move(resultado)),
        archivoSalida(motor.Salida()),
        archivoEntrada(motor.Entrada()),
        salida(&archivoSalida, CArchive::store),
        entrada(&archivoEntrada, CArchive::load) {
    doc.GenerarDefinicion();
    procesador = doc.GetProcesador();
    procesador->SetCanales(&entrada, &salida, &resultado_);
    procesador->Ejecutar("ignorado");
    procesador->Recibir();
  }
  V Resultado() const { return ComoVector(resultado_); }

  CMotorDePrueba motor;
  CFile archivoSalida, archivoEntrada;
  CArchive salida, entrada;
  CStringList resultado_;
  CProcesador* procesador = nullptr;
};

TEST(Intercambio, FiniteDefinitionGoesOutAndTheResultComesBackRewritten) {
  auto doc = CargarFixture<CDocFinito>("finito_q0q1.txt");
  doc->GenerarDefinicion();
  V definicion = ComoVector(doc->GetProcesador()->GetDefinicion());
  Intercambio i(*doc, {"0\t1\ta\tx", "1\t1\tb\t\x80", " 1x\t1\tb\t y "});
  V enviada = definicion;
  enviada.push_back("EJECUTAR_MAQUINA\n");
  EXPECT_EQ(i.motor.Recibida(), enviada);
  // The request stays the last entry until the next build.
  EXPECT_EQ(ComoVector(i.procesador->GetDefinicion()), enviada);
  // Rewritten with state names, in reverse order of arrival.
  EXPECT_EQ(i.Resultado(),
            (V{"q1\tb\tq1\ty", "q1\tb\tq1\t\x80", "q0\ta\tq1\tx"}));
  EXPECT_EQ(i.procesador->GetSalida(), "xy");
}

TEST(Intercambio, PushdownResultEndsWithTheInitialStateName) {
  auto doc = CargarFixture<CDocPila>("pila.txt");
  Intercambio i(*doc, {"0\t0\ta\tZ\tAZ\tx", "0\t\t1\t\tc\tZ\t\x80\ty"});
  EXPECT_EQ(i.motor.Recibida().back(), "EJECUTAR_MAQUINA\n");
  EXPECT_EQ(i.motor.Recibida()[1], "TIPO\t\t1 \n");
  EXPECT_EQ(i.Resultado(),
            (V{"p\tc\tq\xF3\tZ\t\x80\ty", "p\ta\tp\tZ\tAZ\tx", "p"}));
  EXPECT_EQ(i.procesador->GetSalida(), "xy");
}

// The engine's answer in a file: first the bytes of previo (another
// message, say), then a result. Attached as a processor's input channel.
struct CanalDeArchivo {
  CanalDeArchivo(const std::string& previo, const V& lineas)
      : ruta(Escribir(carpeta.Archivo("resultado.bin"), previo, lineas)),
        archivo(ruta.c_str(), CFile::modeRead),
        ar(&archivo, CArchive::load) {}
  static std::string Escribir(const std::string& ruta,
                              const std::string& previo, const V& lineas) {
    CFile f(ruta.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&f, CArchive::store);
    ar.WriteString(previo.c_str());
    EscribirResultado(ar, "RESULTADO_EJECUCION", lineas);
    return ruta;
  }

  prueba::CarpetaTemporal carpeta;
  std::string ruta;
  CFile archivo;
  CArchive ar;
};

// Results read from a file: another message is ignored, older lines of the
// list are rewritten along, a line short of fields leaves empty ones and an
// index outside the table names no state.
TEST(Intercambio, ResultsFromAFile) {
  auto doc = CargarFixture<CDocFinito>("finito_q0q1.txt");
  doc->GenerarDefinicion();
  CProcesador* p = doc->GetProcesador();
  CanalDeArchivo canal("OTRO\n", {"0\t1", "9\t0\ta\tz"});
  CStringList resultado;
  resultado.AddTail("1\t0\tb\tw");
  p->SetCanales(&canal.ar, nullptr, &resultado);
  EXPECT_EQ(p->GetResultadoEjecucion(), &resultado);
  p->Recibir();
  EXPECT_EQ(ComoVector(resultado), (V{"1\t0\tb\tw"}));
  p->Recibir();
  EXPECT_EQ(ComoVector(resultado),
            (V{"\ta\tq0\tz", "q0\t\tq1\t", "q1\tb\tq0\tw"}));
  EXPECT_EQ(p->GetSalida(), "wz");
}

TEST(Intercambio, PushdownWithoutAnInitialStateGetsNoClosingLine) {
  auto doc = prueba::CargarTexto<CDocPila>(
      prueba::Lineas({"Tipo: Pila", "Estados: 1", "Transiciones: 0", "T: Si",
                      "A: 0", "B: 0", "P: 0", "I: Z", "Estados:", "Id: 4",
                      "Nombre: r", "Inicial: No", "Final: Si", "-", "-"}));
  doc->GenerarDefinicion();
  CProcesador* p = doc->GetProcesador();
  CanalDeArchivo canal("", {"0\t0\ta\tZ\t\x80\tx", "0\t0\tb\tZ\tZ\t\x80"});
  CStringList resultado;
  p->SetCanales(&canal.ar, nullptr, &resultado);
  p->Recibir();
  EXPECT_EQ(ComoVector(resultado),
            (V{"r\tb\tr\tZ\tZ\t\x80", "r\ta\tr\tZ\t\x80\tx"}));
  EXPECT_EQ(p->GetSalida(), "x");
}

TEST(Intercambio, WithoutChannelsNothingIsSentOrRead) {
  auto doc = CargarFixture<CDocPila>("pila.txt");
  doc->GenerarDefinicion();
  CProcesador* p = doc->GetProcesador();
  p->Ejecutar("");
  EXPECT_EQ(ComoVector(p->GetDefinicion()).back(), "EJECUTAR_MAQUINA\n");
  p->Recibir();
  p->ProcesarResultado();
  EXPECT_EQ(p->GetSalida(), "");
  // Rebuilding drops the request again.
  p->ConstruirDefinicion();
  EXPECT_EQ(ComoVector(p->GetDefinicion()).back(), "x|");
}

}  // namespace
