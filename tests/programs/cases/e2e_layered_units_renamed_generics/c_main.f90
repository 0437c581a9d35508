program layered_units
  use more_units, only: length, mass, operator(+), operator(*), describe, lt => len_text
  implicit none
  type(length) :: a, b
  type(mass) :: m(3)
  integer :: i
  a = length(1.5)
  b = a + 2. * a
  call describe(b)
  m = (/ (mass(real(i)), i = 1, 3) /)
  call describe(m(1) + m(2) + 0.5 * m(3))
  print '(a)', '[' // trim(lt(a + b)) // ']'
  call describe(2. * (a + length(0.25)))
end program layered_units
