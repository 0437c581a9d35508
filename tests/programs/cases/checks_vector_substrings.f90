! Subscript checks (-Hs) of substrings of vector-subscripted sections: the
! substring is checked against the length once for the reference, as the
! target, in an I/O list and as an operand, each bound that calls a
! function evaluated once; a vector element out of range is reported too.
module vector_substrings_m
  implicit none
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module vector_substrings_m

program checks_vector_substrings
  use vector_substrings_m
  implicit none
  character(len=4) :: c(5), d(3), e(5,2)
  integer :: iv(3), k, j
  c = 'abcd'
  e = 'efgh'
  iv = (/ 1, 3, 5 /)
  k = 0
  j = 5
  c(iv)(k+1:1) = 'q'
  c(iv(1:2))(2:j) = 'q'
  print '(5a)', c(2:5)
  print '(3a)', e(iv,1)(3:j)
  k = 4
  d = c(iv)(k-1:k)
  print '(3a)', d
  d = c(iv)(k:k+1)
  print '(3a)', d(1)(1:1), d(2)(1:1), d(3)(1:1)
  c(iv)(f(2):f(j)) = 'zz'
  print '(i0)', calls
  iv(2) = 6
  c(iv(1:1))(f(1):) = 'y'
  print '(2a,i0)', '|', c(iv(1))(f(2):), calls
  d = c(iv)(2:3)
  print '(a)', d(1)
end program checks_vector_substrings
