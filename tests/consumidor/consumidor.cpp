// A program outside the project that uses the installed library.
#include <tramora/tramora.h>

#include <cstdio>
#include <memory>
#include <new>
#include <thread>

namespace {

int fallos = 0;

void Comprobar(bool bien, const char* que) {
  if (!bien) {
    std::printf("falla: %s\n", que);
    ++fallos;
  }
}

// A host's own transition, larger than the library's: deleted through the
// base by the automaton that owns it, with its own size.
class TransicionAnfitrion : public CVisualTransicion {
 public:
  ~TransicionAnfitrion() override { ++destruidas; }
  char relleno[200] = {};
  static int destruidas;
};
int TransicionAnfitrion::destruidas = 0;

// The classes host code creates and destroys itself, written as host code
// writes them: plain new and delete, placement and nothrow forms, objects
// made on one side and destroyed on the other, and on another thread.
void NewYDelete() {
  int antes = PTreeToken::cantidad;
  PTreeToken* a = new PTreeToken(new Token(SIMBOLO, "a"));
  PTreeToken* b = new (std::nothrow) PTreeToken(CString("b"));
  PTreeToken* t = PTreeToken::BuildUStart(PTreeToken::BuildExpresion(a, b));
  Comprobar(t->ToString() == "(a+b)*", "a tree built with new");
  int n = 0;
  CVisualAF* af = t->GetAutomata(n);
  Comprobar(af && af->GetEstados()->GetCount() == 8, "its automaton");
  delete t;
  Comprobar(PTreeToken::cantidad == antes, "every node released");

  // The host's states and transitions join the automaton, which destroys
  // them; the library's states are destroyed by the host.
  auto* e = new CVisualEstado();
  e->id = 8;
  e->nombre = "x";
  af->GetEstados()->AddTail(e);
  auto* propia = new TransicionAnfitrion();
  propia->idOrigen = propia->idDestino = 8;
  propia->etiquetas.AddTail("z");
  af->GetTransiciones()->AddTail(propia);
  auto* primero = static_cast<CVisualEstado*>(af->GetEstados()->RemoveHead());
  delete primero;
  delete af;
  Comprobar(TransicionAnfitrion::destruidas == 1, "the host's transition");

  Token* k = new Token(SUMA, "");
  Token* copia = k->Clonar();
  delete k;
  Comprobar(copia->GetTipo() == SUMA, "a token's copy outlives it");
  delete copia;

  alignas(PTreeToken) unsigned char lugar[sizeof(PTreeToken)];
  PTreeToken* en = new (lugar) PTreeToken(CString("c"));
  Comprobar(en->ToString() == "c", "placement new");
  en->~PTreeToken();

  auto lista = std::make_unique<CStringList>();
  for (int i = 0; i < 1000; ++i) lista->AddTail("s");
  std::unique_ptr<CVisualTransicion> suelta(new CVisualTransicion());
  suelta->etiquetas.AddTail("q");

  // Built on one thread, destroyed on another, and the other way round.
  PTreeToken* lejos = nullptr;
  std::thread([&] {
    lejos = PTreeToken::BuildUStart(new PTreeToken("d"));
  }).join();
  delete lejos;
  PTreeToken* aqui = new PTreeToken(CString("f"));
  std::thread([&] { delete aqui; }).join();
  Comprobar(PTreeToken::cantidad == antes, "trees across threads");
}

}  // namespace

int main() {
  CString t("a\tb\tc");
  Comprobar(GetToken(1, t) == "b" && CantidadToken(t) == 3, "tokens");
  Token k(SIMBOLO, "x");
  Comprobar(k.ToString() == "SIMBOLO: x", "a token on the stack");
  NewYDelete();
  std::printf("Tramora %s\n", VersionTramora());
  return fallos ? 1 : 0;
}
