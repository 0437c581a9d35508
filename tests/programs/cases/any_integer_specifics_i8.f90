! With default INTEGER of eight bytes the any-integer specific names take
! default INTEGER arguments without a kind warning.
program any_integer_specifics_i8
  integer :: i, l
  i = 2**40 + 1; l = -3
  print *, kind(i), kind(float(i)), kind(dfloat(i)), kind(isign(i, l)), kind(amax0(i, l))
  print *, float(l), dfloat(i), qfloat(l)
  print *, isign(i, l), idim(l, -4), min0(i, l), amax0(l, -9), amin0(l, -9)
end program
