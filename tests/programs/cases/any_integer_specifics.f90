! The any-integer specific names take INTEGER(2) arguments without a kind
! warning; AMAX0 and AMIN0 give REAL results for every INTEGER kind; mixed
! INTEGER kinds give the wider kind.
program any_integer_specifics
  integer(2) :: j, k, v(3)
  integer(8) :: m, n
  integer :: i
  j = 3; k = -5; m = 7; n = -2
  v = (/ 1_2, -7_2, 4_2 /)
  i = -5
  print *, kind(float(j)), kind(dfloat(j)), kind(qfloat(j)), kind(isign(j, k)), kind(idim(j, k)), kind(min0(j, k))
  print *, kind(amax0(j, k)), kind(amin0(j, k)), kind(amax0(m, n)), kind(amin0(m, n))
  print *, float(j), dfloat(k), qfloat(j)
  print *, isign(j, k), idim(j, k), idim(k, j), min0(j, k, 2_2)
  print *, amax0(j, k), amin0(j, k), amax0(m, n), amin0(m, n)
  print *, amax0(v, 2_2)
  print *, float(v)
  print *, isign(v, -1_2)
  print *, kind(idim(i, j)), idim(i, j), kind(isign(j, i)), isign(j, i), kind(min0(j, i)), min0(j, i)
  print *, kind(idim(m, j)), idim(m, j), kind(max0(m, j)), max0(m, j), kind(amax0(m, j)), amax0(m, j)
end program
