! Substrings of vector-subscripted sections in range, and array
! constructor items whose vector is a section with function-reference
! bounds: the same results with and without -Hs, each function called once.
module vector_substring_clean_m
  implicit none
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module vector_substring_clean_m

program checks_vector_substring_clean
  use vector_substring_clean_m
  implicit none
  character(len=5) :: c(6), d(3), e(4,3)
  integer :: iv(3), a(6), w(5), k
  integer(2) :: hv(2)
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst', 'uvwxy', 'z1234' /)
  e = 'mnopq'
  iv = (/ 6, 2, 4 /)
  hv = (/ 3_2, 1_2 /)
  a = (/ 10, 20, 30, 40, 50, 60 /)
  k = 2
  c(iv)(1:2) = 'XY'
  print '(6a)', c
  print '(3a)', c(iv)(k:k+2)
  d = c(iv)(f(2):f(4))
  print '(3(a,"|"),i0)', d, calls
  c(hv)(f(4):) = '*'
  print '(2a,i0)', c(hv)(:f(2)), calls
  e(hv, 2:3)(k:) = 'ab'
  print '(4a)', e(:, 2)
  print '(6a)', e(hv, :)(1:k)
  w = (/ a(iv(1:f(2))), a(iv(f(2):3)), 0 /)
  print '(5i4,i3)', w, calls
  w = (/ (a(iv(1:f(1))), k = 1, 2), a(hv), 7 /)
  print '(5i4,i3)', w, calls
end program checks_vector_substring_clean
