! Named array constants of a module.
module consts
  integer, parameter :: primes(4) = (/ 2, 3, 5, 7 /)
  real, parameter :: grid(2, 3) = reshape((/ 1.0, 2.0, 3.0, 4.0, 5.0, 6.0 /), (/ 2, 3 /))
end module
