// Build tool: writes a short chime as a 16-bit mono WAV file, so the program's sounds are
// made here rather than shipped as recordings.
//   velora_som <output.wav> <note Hz>...
// Each note rings for a fifth of a second with a soft attack and a fading tail.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

constexpr int taxa = 22050;
constexpr double duracaoNota = 0.2;
constexpr double cauda = 0.35;  // the last note rings a little longer

void escreverInteiro(std::ofstream& saida, std::uint32_t valor, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        saida.put(static_cast<char>((valor >> (8 * i)) & 0xFF));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: velora_som <output.wav> <note Hz>...\n");
        return 2;
    }
    std::vector<double> notas;
    for (int i = 2; i < argc; ++i)
        notas.push_back(std::atof(argv[i]));

    const double pi = std::acos(-1.0);
    const std::size_t passo = static_cast<std::size_t>(duracaoNota * taxa);
    const std::size_t total = passo * notas.size() + static_cast<std::size_t>(cauda * taxa);
    std::vector<double> mistura(total, 0.0);
    for (std::size_t n = 0; n < notas.size(); ++n) {
        const std::size_t inicio = n * passo;
        for (std::size_t i = 0; inicio + i < total; ++i) {
            const double t = double(i) / taxa;
            const double ataque = std::fmin(1.0, t / 0.005);
            const double envelope = ataque * std::exp(-t * 9.0);
            // The fundamental with a quiet octave gives a bell-like colour.
            mistura[inicio + i] += envelope
                * (std::sin(2 * pi * notas[n] * t) + 0.3 * std::sin(4 * pi * notas[n] * t));
        }
    }
    double pico = 1e-9;
    for (double v : mistura)
        pico = std::fmax(pico, std::fabs(v));

    std::ofstream saida(argv[1], std::ios::binary | std::ios::trunc);
    if (!saida) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    const std::uint32_t bytesDados = static_cast<std::uint32_t>(total * 2);
    saida.write("RIFF", 4);
    escreverInteiro(saida, 36 + bytesDados, 4);
    saida.write("WAVEfmt ", 8);
    escreverInteiro(saida, 16, 4);        // format chunk size
    escreverInteiro(saida, 1, 2);         // PCM
    escreverInteiro(saida, 1, 2);         // mono
    escreverInteiro(saida, taxa, 4);
    escreverInteiro(saida, taxa * 2, 4);  // bytes per second
    escreverInteiro(saida, 2, 2);         // block align
    escreverInteiro(saida, 16, 2);        // bits per sample
    saida.write("data", 4);
    escreverInteiro(saida, bytesDados, 4);
    for (double v : mistura) {
        const auto amostra = static_cast<std::int16_t>(std::lround(v / pico * 0.6 * 32767));
        escreverInteiro(saida, static_cast<std::uint16_t>(amostra), 2);
    }
    return saida.good() ? 0 : 1;
}
