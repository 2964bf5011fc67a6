#include "motor/motor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "comun/apoyo.h"
#include "motor/maquinas.h"
#include "tramora.h"

namespace {

using prueba::Definicion;
using prueba::Simbolos;

const std::string kEjemplos =
    std::string(TRAMORA_DIR_PRUEBAS) + "/../ejemplos/";

// A finite automaton for (a+b)*abb with a cycle of empty moves (0 <-> 1).
const char kTerminaEnAbb[] =
    "\nTIPO\t\t0 \n\nTRADUCTOR\t0\nESTADOS\t\t5\nALFABETO\t2\n"
    "TRANSICIONES\t7\nFINALES\t\t1\nTRADUCCION\t0\nCINTAS\t\t1\n"
    "INICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\na\nb\n#CINTA ENTRADA \n0\n"
    "#TRANSICIONES \n0\t0\ta\t\x80\n0\t0\tb\t\x80\n0\t1\t\x80\t\x80\n"
    "1\t0\t\x80\t\x80\n1\t2\ta\t\x80\n2\t3\tb\t\x80\n3\t4\tb\t\x80\n"
    "#FINALES:\n4\n#TRADUCCION ";

// Even palindromes over {a, b}: push the first half, guess the middle,
// pop the second half, accept on the bottom symbol Z.
const char kPalindromos[] =
    "\nTIPO\t\t1 \n\nTRADUCTOR\t0\nESTADOS\t\t3\nALFABETO\t2\n"
    "TRANSICIONES\t6\nFINALES\t\t1\nTRADUCCION\t0\nCINTAS\t\t1\n"
    "TOPE_PILA\t\tZ\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\na\nb\n"
    "#CINTA ENTRADA \n0\n#TRANSICIONES \n"
    "0\ta\t\x80\t0\t1\tA\t0\t\n0\tb\t\x80\t0\t1\tB\t0\t\n"
    "0\t\x80\t\x80\t1\t0\t\t0\t\n1\ta\tA\t1\t0\t\t0\t\n"
    "1\tb\tB\t1\t0\t\t0\t\n1\t\x80\tZ\t2\t1\tZ\t0\t\n"
    "#FINALES:\n2\n#TRADUCCION ";

// Binary increment, head on the number's first digit.
const char kIncremento[] =
    "\nTIPO\t\t2 \n\nTRADUCTOR\t0\nESTADOS\t\t3\nALFABETO\t2\n"
    "TRANSICIONES\t6\nFINALES\t\t 1\nTRADUCCION\t0\nCINTAS\t\t1\n"
    "INICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n0\n1\n#CINTAS:\nCinta\t0\n"
    "#TRANSICIONES \n0\t0\t0\t0\tD\t\n0\t0\t1\t1\tD\t\n0\t1\t\x80\t\x80\tI\t\n"
    "1\t1\t1\t0\tI\t\n1\t2\t0\t1\tN\t\n1\t2\t\x80\t1\tN\t\n"
    "#FINALES:\n2\n#TRADUCCION \n#MODULOS";

// Walks right for ever.
const char kSinFin[] =
    "\nTIPO\t\t2 \n\nESTADOS\t\t2\nALFABETO\t0\nTRANSICIONES\t1\n"
    "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\n#CINTAS:\nC\t0\n"
    "#TRANSICIONES \n0\t0\t\x80\t\x80\tD\t\n#FINALES:\n1\n#TRADUCCION \n"
    "#MODULOS";

// Calls itself before anything else.
const char kCiclica[] =
    "\nTIPO\t\t2 \n\nESTADOS\t\t2\nALFABETO\t0\nTRANSICIONES\t1\n"
    "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t1\n#ALFABETO:\n#CINTAS:\nC\t0\n"
    "#TRANSICIONES \n0\t@Yo(1,1,(C))\t\x80\t\x80\tN\t\n#FINALES:\n1\n"
    "#TRADUCCION \n#MODULOS\nYo\tyo.turing";

// Submodule definitions by file name, from text or from the bundled
// examples.
class CFuentePrueba : public CFuenteSubmodulos {
 public:
  std::map<std::string, std::string> textos;
  int leidas = 0;
  bool Definicion(const CString& archivo, const CString&, CStringList* d,
                  CString* clave, CString* error) override {
    ++leidas;
    *clave = archivo;
    auto it = textos.find(archivo.Std());
    if (it != textos.end()) {
      prueba::Definicion(it->second, d);
      return true;
    }
    RecuperaDefinicion(CString(kEjemplos + archivo.Std()), d);
    if (d->IsEmpty()) *error = "no hay tal archivo";
    return !d->IsEmpty();
  }
};

struct CCorrida {
  CMaquinaMotor maquina;
  CFuentePrueba fuente;
  std::unique_ptr<CMotor> motor;

  explicit CCorrida(const CStringList& definicion) {
    CString error;
    EXPECT_TRUE(LeerDefinicion(definicion, &maquina, &error))
        << error.GetString();
    motor.reset(new CMotor(&maquina, &fuente));
  }
  static CStringList* Texto(const std::string& t) {
    static CStringList l;
    l.RemoveAll();
    Definicion(t, &l);
    return &l;
  }
  CEjecucion Correr(const std::string& palabra) {
    std::vector<int> w = Simbolos(&maquina, palabra);
    return motor->Ejecutar(&w);
  }
  // The states of the reported run, the initial one first.
  std::vector<int> Estados(const CEjecucion& e, const std::string& palabra) {
    std::vector<int> w = Simbolos(&maquina, palabra), r;
    motor->Recorrer(
        e, &w, [&](const CConfiguracion& k, int) { r.push_back(k.estado); });
    return r;
  }
  std::string Cinta(const CEjecucion& e, size_t i) const {
    std::string r;
    for (int s : e.cintas[i].celdas) r += motor->Texto(s).Std();
    return r;
  }
};

CStringList* Ejemplo(const std::string& archivo) {
  static CStringList l;
  l.RemoveAll();
  RecuperaDefinicion(CString(kEjemplos + archivo), &l);
  return &l;
}

TEST(Motor, ClassicMachinesGiveTheirVerdicts) {
  struct Caso {
    const char* palabra;
    CVeredicto veredicto;
  };
  struct Maquina {
    const char* nombre;
    CStringList* (*definicion)();
    std::vector<Caso> casos;
  };
  const std::vector<Maquina> maquinas = {
      {"par de aes (DFA)",
       [] { return Ejemplo("par_de_aes.finito"); },
       {{"", kAceptada},
        {"aa", kAceptada},
        {"abba", kAceptada},
        {"ab", kRechazada},
        {"aaa", kRechazada}}},
      {"termina en abb (NFA, ciclo de vacías)",
       [] { return CCorrida::Texto(kTerminaEnAbb); },
       {{"abb", kAceptada},
        {"babb", kAceptada},
        {"aabbabb", kAceptada},
        {"", kRechazada},
        {"abba", kRechazada},
        {"ab", kRechazada}}},
      {"anbn (pila)",
       [] { return Ejemplo("anbn.pila"); },
       {{"", kAceptada},
        {"ab", kAceptada},
        {"aaabbb", kAceptada},
        {"aab", kRechazada},
        {"abb", kRechazada},
        {"ba", kRechazada}}},
      {"palíndromos pares (pila no determinista)",
       [] { return CCorrida::Texto(kPalindromos); },
       {{"", kAceptada},
        {"abba", kAceptada},
        {"aabbaa", kAceptada},
        {"aba", kRechazada},
        {"ab", kRechazada},
        {"abab", kRechazada}}},
      {"copia con submódulo",
       [] { return Ejemplo("copia.turing"); },
       {{"", kAceptada}, {"ab", kAceptada}, {"abba", kAceptada}}},
  };
  for (const Maquina& m : maquinas) {
    SCOPED_TRACE(m.nombre);
    CCorrida c(*m.definicion());
    CString error;
    ASSERT_TRUE(c.motor->Preparar(&error)) << error.GetString();
    for (const Caso& k : m.casos) {
      SCOPED_TRACE(k.palabra);
      for (bool recorrido : {true, false}) {
        c.motor->SetRecorrido(recorrido);
        EXPECT_EQ(c.Correr(k.palabra).veredicto, k.veredicto);
      }
    }
  }
}

TEST(Motor, ReportedRunsAreShortestAndReplayed) {
  // (a+b)*abb: the empty move into 1 is taken just before the last abb.
  CCorrida f(*CCorrida::Texto(kTerminaEnAbb));
  CEjecucion e = f.Correr("babb");
  ASSERT_EQ(e.veredicto, kAceptada);
  EXPECT_EQ(f.Estados(e, "babb"), (std::vector<int>{0, 0, 1, 2, 3, 4}));
  // A rejected word reports the run that read most of it.
  e = f.Correr("abab");
  EXPECT_EQ(e.veredicto, kRechazada);
  EXPECT_EQ(f.Estados(e, "abab").size(), e.pasos.size() + 1);
  std::vector<int> w = Simbolos(&f.maquina, "abab");
  int leido = 0;
  f.motor->Recorrer(e, &w, [&](const CConfiguracion& k, int) {
    leido = std::max(leido, k.posicion);
  });
  EXPECT_EQ(leido, 4);

  // aⁿbⁿ: "A Z" pushed on Z leaves A on top; the stack at each step.
  CCorrida p(*Ejemplo("anbn.pila"));
  e = p.Correr("ab");
  ASSERT_EQ(e.veredicto, kAceptada);
  std::vector<std::string> pilas;
  w = Simbolos(&p.maquina, "ab");
  p.motor->Recorrer(e, &w, [&](const CConfiguracion& k, int) {
    std::string s;
    for (int x : k.pila) s += p.maquina.Texto(x).Std();
    pilas.push_back(std::to_string(k.estado) + ":" + s);
  });
  EXPECT_EQ(pilas, (std::vector<std::string>{"0:Z", "0:AZ", "1:Z", "2:Z"}));
  // By empty stack the bottom Z stays: nothing is accepted.
  p.motor->SetPilaVacia(true);
  EXPECT_EQ(p.Correr("ab").veredicto, kRechazada);

  // The shortest accepting run of a palindrome guesses the middle once.
  CCorrida q(*CCorrida::Texto(kPalindromos));
  e = q.Correr("abba");
  ASSERT_EQ(e.veredicto, kAceptada);
  EXPECT_EQ(q.Estados(e, "abba"), (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
}

TEST(Motor, TranslatorWritesTheOutputOfItsRun) {
  CCorrida c(*Ejemplo("complemento.finito"));
  CEjecucion e = c.Correr("0110");
  ASSERT_EQ(e.veredicto, kAceptada);
  EXPECT_EQ(e.salida, "1001");
  EXPECT_EQ(c.Correr("").salida, "");
}

TEST(Motor, TuringTapesAtTheHalt) {
  struct Caso {
    const char* entrada;
    const char* salida;
  };
  CCorrida c(*CCorrida::Texto(kIncremento));
  for (Caso k : {Caso{"0", "1"}, Caso{"1", "10"}, Caso{"1011", "1100"},
                 Caso{"111", "1000"}, Caso{"", "1"}}) {
    SCOPED_TRACE(k.entrada);
    CEjecucion e = c.Correr(k.entrada);
    EXPECT_EQ(e.veredicto, kAceptada);
    EXPECT_EQ(c.Cinta(e, 0), k.salida);
  }
  // The copier: its second tape holds the word, its head back on cell 0
  // after the submodule rewound it (the head went left of cell 0 and back).
  CCorrida copia(*Ejemplo("copia.turing"));
  CEjecucion e = copia.Correr("abba");
  ASSERT_EQ(e.veredicto, kAceptada);
  EXPECT_EQ(copia.Cinta(e, 1), "abba");
  EXPECT_EQ(e.cintas[1].cabeza, 0);
  EXPECT_EQ(e.cintas[1].nombre, "Copia");
  // Each file is read once, however often it is called.
  EXPECT_EQ(copia.fuente.leidas, 1);
  ASSERT_EQ(e.pasos.size(), 6u);
  EXPECT_EQ(e.pasos[3].llamada, -1);
  EXPECT_EQ(e.pasos[4].llamada, kAceptada);
}

// Nondeterministic Turing machines are searched: on a the machine may halt
// in q1 (not final) or go on to q2 (final) after one more move.
TEST(Motor, NondeterministicTuringMachinesReportAShortestRun) {
  const std::string texto =
      "\nTIPO\t\t2 \n\nESTADOS\t\t4\nALFABETO\t1\nTRANSICIONES\t3\n"
      "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t0\n#ALFABETO:\na\n#CINTAS:\n"
      "C\t0\n#TRANSICIONES \n0\t1\ta\ta\tN\t\n0\t3\ta\tb\tD\t\n"
      "3\t2\t\x80\tc\tN\t\n#FINALES:\n2\n#TRADUCCION \n#MODULOS";
  CStringList d;
  Definicion(texto, &d);
  CCorrida c(d);
  CEjecucion e = c.Correr("a");
  ASSERT_EQ(e.veredicto, kAceptada);
  EXPECT_EQ(c.Estados(e, "a"), (std::vector<int>{0, 3, 2}));
  EXPECT_EQ(c.Cinta(e, 0), "bc");
  // Without the way to q2 every branch halts outside the final state; the
  // first halt is reported, its tape as it left it.
  e = c.Correr("aa");
  EXPECT_EQ(e.veredicto, kRechazada);
  EXPECT_EQ(c.Estados(e, "aa"), (std::vector<int>{0, 1}));
  EXPECT_EQ(c.Cinta(e, 0), "aa");
}

// A call whose outcome has no state to go on in halts the caller where it
// called: accepted when that state is final.
TEST(Motor, CallWithoutAStateForItsOutcomeHalts) {
  const std::string llamante =
      "\nTIPO\t\t2 \n\nESTADOS\t\t2\nALFABETO\t1\nTRANSICIONES\t1\n"
      "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t1\n#ALFABETO:\na\n#CINTAS:\n"
      "C\t0\n#TRANSICIONES \n0\t@Par(1,,(C))\ta\ta\tN\t\n#FINALES:\n"
      "F\n#TRADUCCION \n#MODULOS\nPar\tpar_de_aes.finito";
  struct Caso {
    const char* final;
    const char* cinta;
    CVeredicto v;
    int estado;
  };
  for (Caso k : {Caso{"1", "aa", kAceptada, 1}, Caso{"1", "a", kRechazada, 0},
                 Caso{"0", "a", kAceptada, 0}}) {
    std::string t = llamante;
    t.replace(t.find("F\n#TRAD"), 1, k.final);
    CStringList d;
    Definicion(t, &d);
    CCorrida c(d);
    CEjecucion e = c.Correr(k.cinta);
    EXPECT_EQ(e.veredicto, k.v) << k.final << " " << k.cinta;
    EXPECT_EQ(c.Estados(e, k.cinta).back(), k.estado);
  }
}

TEST(Motor, BoundsMakeARunUndecided) {
  CLimitesMotor pocos;
  pocos.pasos = 10000;
  {
    CCorrida c(*CCorrida::Texto(kSinFin));
    c.motor->SetLimites(pocos);
    CEjecucion e = c.Correr("");
    EXPECT_EQ(e.veredicto, kIndecidida);
    EXPECT_EQ(e.limite, "pasos");
    EXPECT_EQ(e.pasosDados, 10001);
    // Memory grows with the cells touched, not with the steps: the tape
    // holds at most twice the cells the head visited.
    EXPECT_LE(e.cintas[0].celdas.size(), 10002u);
  }
  {
    CCorrida c(*CCorrida::Texto(kCiclica));
    c.fuente.textos["yo.turing"] = kCiclica;
    CEjecucion e = c.Correr("");
    EXPECT_EQ(e.veredicto, kIndecidida);
    EXPECT_EQ(e.limite, "anidamiento");
    // Asked once by the machine run and once by its copy loaded as the
    // submodule, which then calls itself.
    EXPECT_EQ(c.fuente.leidas, 2);
    // However high the bound asked, calls nest no deeper than the stack
    // takes.
    CLimitesMotor hondo;
    hondo.anidamiento = 1 << 30;
    c.motor->SetLimites(hondo);
    EXPECT_EQ(c.Correr("").limite, "anidamiento");
  }
  {
    // Empty moves that push for ever: every stack is new, so only the
    // memory bound stops the search, and it does near the bound.
    CStringList d;
    Definicion(
        "\nTIPO\t\t1 \n\nESTADOS\t\t1\nALFABETO\t0\nTRANSICIONES\t1\n"
        "FINALES\t\t0\nTOPE_PILA\t\tZ\nINICIAL\t\t0\nMODULOS\t0\n"
        "#ALFABETO:\n#CINTA ENTRADA \n0\n#TRANSICIONES \n"
        "0\t\x80\t\x80\t0\t1\tZ\t0\t\n#FINALES:\n#TRADUCCION ",
        &d);
    CCorrida c(d);
    CLimitesMotor l;
    l.memoria = 4 << 20;
    c.motor->SetLimites(l);
    CEjecucion e = c.Correr("");
    EXPECT_EQ(e.veredicto, kIndecidida);
    EXPECT_EQ(e.limite, "memoria");
    EXPECT_LT(e.pasosDados, (4 << 20) / 24);
  }
}

TEST(Motor, SubmodulesThatCannotBeHadAreErrors) {
  CCorrida c(*Ejemplo("copia.turing"));
  c.fuente.textos["rebobinar.turing"] = "\nTIPO\t\t7 \n";
  CString error;
  EXPECT_FALSE(c.motor->Preparar(&error));
  EXPECT_NE(error.Find("Rebobinar"), -1) << error.GetString();
  EXPECT_NE(error.Find("TIPO"), -1) << error.GetString();

  // A call handing over more tapes than the callee has.
  CCorrida d(*Ejemplo("copia.turing"));
  d.fuente.textos["rebobinar.turing"] = kSinFin;
  d.maquina.llamadas[0].argumentos.push_back("Entrada");
  EXPECT_FALSE(d.motor->Preparar(&error));
  EXPECT_NE(error.Find("2 cintas"), -1) << error.GetString();

  CCorrida sin(*Ejemplo("copia.turing"));
  CMotor m(&sin.maquina, nullptr);
  EXPECT_FALSE(m.Preparar(&error));
}

// A finite submodule decides the word from the head to the first blank.
TEST(Motor, FiniteSubmoduleReadsTheTapeFromTheHead) {
  const std::string llamante =
      "\nTIPO\t\t2 \n\nESTADOS\t\t3\nALFABETO\t2\nTRANSICIONES\t1\n"
      "CINTAS\t\t1\nINICIAL\t\t0\nMODULOS\t1\n#ALFABETO:\na\nb\n#CINTAS:\n"
      "C\t0\n#TRANSICIONES \n0\t@Par(1,2,(C))\t\x80\t\x80\tD\t\n#FINALES:\n"
      "1\n#TRADUCCION \n#MODULOS\nPar\tpar_de_aes.finito";
  CStringList d;
  Definicion(llamante, &d);
  CCorrida c(d);
  // The first cell is stepped over (the move comes before the call).
  struct Caso {
    const char* cinta;
    CVeredicto v;
  };
  for (Caso k : {Caso{"xaaa", kRechazada}, Caso{"xaa", kAceptada},
                 Caso{"xab", kRechazada}, Caso{"x", kAceptada}}) {
    SCOPED_TRACE(k.cinta);
    std::string cinta = k.cinta;
    if (!cinta.empty()) cinta[0] = '\x80';
    EXPECT_EQ(c.Correr(cinta).veredicto, k.v);
  }
}

TEST(Motor, ResultLinesFollowTheExchangeLayout) {
  CCorrida f(*Ejemplo("complemento.finito"));
  CEjecucion e = f.Correr("01");
  EXPECT_EQ(f.motor->LineasDeResultado(e),
            (std::vector<CString>{"0\t0\t0\t1 ", "0\t0\t1\t0 "}));
  CCorrida p(*Ejemplo("anbn.pila"));
  e = p.Correr("ab");
  EXPECT_EQ(
      p.motor->LineasDeResultado(e),
      (std::vector<CString>{"0\t0\ta\tZ\tA Z\t\x80", "0\t1\tb\tA\t\x80\t\x80",
                            "1\t2\t\x80\tZ\tZ\t\x80"}));
  CCorrida t(*Ejemplo("copia.turing"));
  e = t.Correr("a");
  std::vector<CString> l = t.motor->LineasDeResultado(e);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "0\ta\t\x80\ta\tD\ta\tD\t0");
  EXPECT_EQ(l[1], "0\t\x80\t\x80\t\x80\tN\t\x80\tI\t@Rebobinar:aceptada\t1");
}

}  // namespace
