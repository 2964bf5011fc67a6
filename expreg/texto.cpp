// The text walk of parse trees, forwards or backwards. This file's external
// interface is TextoDeArbol, declared in expreg/texto.h (internal).
#include "expreg/texto.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "expreg/recorrido.h"

namespace {

// The text so far, appended to.
class CHaciaAdelante {
 public:
  void Poner(const std::string& s) {
    if (s.size() == 1)
      texto_ += s[0];  // most symbols: no call out of line
    else
      texto_ += s;
  }
  void Poner(char c) { texto_ += c; }
  void QuitarUltimo() { texto_.pop_back(); }
  size_t Largo() const { return texto_.size(); }
  std::string Tomar() { return std::move(texto_); }

 private:
  std::string texto_;
};

// The text so far, with each piece put before it: the text fills the end of
// the buffer and grows towards its start.
class CHaciaAtras {
 public:
  void Poner(const std::string& s) {
    if (s.size() == 1) return Poner(s[0]);
    if (s.size() > inicio_) Crecer(s.size());
    inicio_ -= s.size();
    std::memcpy(&buffer_[inicio_], s.data(), s.size());
  }
  void Poner(char c) {
    if (inicio_ == 0) Crecer(1);
    buffer_[--inicio_] = c;
  }
  // Takes back the piece put last, of one character.
  void QuitarUltimo() { ++inicio_; }
  size_t Largo() const { return buffer_.size() - inicio_; }
  std::string Tomar() {
    buffer_.erase(0, inicio_);
    inicio_ = 0;
    return std::move(buffer_);
  }

 private:
  void Crecer(size_t falta) {
    const size_t largo = Largo();
    const size_t nuevo =
        std::max({size_t{64}, 2 * buffer_.size(), largo + falta});
    std::string b(nuevo, '\0');
    std::memcpy(&b[nuevo - largo], buffer_.data() + inicio_, largo);
    buffer_.swap(b);
    inicio_ = nuevo - largo;
  }

  std::string buffer_;
  size_t inicio_ = 0;  // where the text starts in buffer_
};

// What a node of the text walk still writes once its first operand is done (a
// "+" between two operands, a star or a parenthesis around them), and the
// text's length once the node's own opening was written, in one word: the
// length shifted left by two bits over the kind of the closing. (One word
// moves through the walk's stacks in one load and store.)
enum Cierre { kNada, kMas, kAsterisco, kParentesis };
typedef uint64_t Marca;
Marca MarcaDe(size_t largo, Cierre c) { return uint64_t(largo) << 2 | c; }
Cierre CierreDe(Marca m) { return static_cast<Cierre>(m & 3); }
size_t LargoDe(Marca m) { return static_cast<size_t>(m >> 2); }

// Writes the text of a tree, the root read as a node of a given kind.
// Output-linear: the wrappers that print nothing around an empty operand
// (the star, the parentheses) look at whether their operand wrote anything,
// and take back what they wrote before it if it did not. Walked last operand
// first (kAlReves), every piece goes before the text so far: the closing
// text of a node before its operands, the opening one after them.
template <bool kAlReves>
class CTexto : public CRecorrido<CTexto<kAlReves>, SinResultado, Marca> {
 public:
  explicit CTexto(int tipoRaiz) : tipo_(tipoRaiz) {}
  static constexpr bool kUltimoAPrimero = kAlReves;

  std::string Tomar() { return salida_.Tomar(); }

  // The root is read as the kind asked for, every other node as its own.
  Marca PreVisita(PTreeToken* t, Marca, bool* parar) {
    if (raizVista_) tipo_ = TipoDe(t);
    raizVista_ = true;
    const int n = t->hijos.GetCount();
    Cierre c = kNada;
    switch (tipo_) {
      case SIMBOLO:
        salida_.Poner(t->token->valor.Std());
        *parar = true;
        break;
      case EXPRESION:
        if (n == 3) c = kMas;
        break;
      case FACTOR:
        if (n == 2) {
          c = kAsterisco;
          if (kAlReves) salida_.Poner('*');
        }
        if (n == 3) {
          c = kParentesis;
          salida_.Poner(kAlReves ? ')' : '(');
        }
        break;
      default:
        break;
    }
    return MarcaDe(salida_.Largo(), c);
  }
  void Operandos(PTreeToken* t, std::vector<PTreeToken*>* operandos) {
    PTreeToken* o[2];
    const int n = OperandosQueImprimen(t, tipo_, o);
    if (n == 2) {
      operandos->push_back(o[kAlReves ? 1 : 0]);
      operandos->push_back(o[kAlReves ? 0 : 1]);
    }
    if (n == 1) operandos->push_back(o[0]);
  }
  void EntreOperandos(PTreeToken*, Marca pre, int) {
    if (CierreDe(pre) == kMas) salida_.Poner('+');
  }
  SinResultado PostVisita(PTreeToken*, Marca, Marca pre, SinResultado*, int) {
    const bool nada = salida_.Largo() == LargoDe(pre);  // from the operand
    switch (CierreDe(pre)) {
      case kAsterisco:
        if (kAlReves && nada) salida_.QuitarUltimo();
        if (!kAlReves && !nada) salida_.Poner('*');
        break;
      case kParentesis:
        if (nada)
          salida_.QuitarUltimo();  // no parentheses around nothing
        else
          salida_.Poner(kAlReves ? '(' : ')');
        break;
      default:
        break;
    }
    return {};
  }

 private:
  int tipo_;  // of the node being entered
  bool raizVista_ = false;
  std::conditional_t<kAlReves, CHaciaAtras, CHaciaAdelante> salida_;
};

}  // namespace

std::string TextoDeArbol(PTreeToken* raiz, int tipo, Sentido sentido) {
  if (!raiz) return std::string();
  const Disposicion d = LeerDisposicion(raiz);
  if (SentidoDe(sentido, d) == Sentido::kUltimoAPrimero) {
    CTexto<true> texto(tipo);
    texto.Recorrer(raiz, 0, d);
    return texto.Tomar();
  }
  CTexto<false> texto(tipo);
  texto.Recorrer(raiz, 0, d);
  return texto.Tomar();
}
