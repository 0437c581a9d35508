! MODULO of INTEGER(8) values known only at run time.
program integer8_modulo
  implicit none
  integer(8) :: a, p
  a = -7; p = 2
  print *, modulo(a, p)
  a = 7; p = -2
  print *, modulo(a, p)
  a = -9223372036854775807_8; p = 10
  print *, modulo(a, p)
end program integer8_modulo
