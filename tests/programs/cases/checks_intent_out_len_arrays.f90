! Undefined-value checks (-Hu) of assumed-length CHARACTER INTENT(OUT)
! arrays: at each entry an explicit-shape one's elements (its length at
! entry times its element count, from the actual element on) and an
! assumed-shape one's elements (a substring section's characters only)
! become undefined, so those the procedure leaves unset are reported where
! the caller reads them; the actual's elements past the dummy's, the
! characters outside a substring section and an absent OPTIONAL one are
! silent.
program checks_intent_out_len_arrays
  implicit none
  character(len=3) :: e(6), f(2,3), g(4)
  character(len=5) :: h(6)
  integer :: n
  e = 'abc'
  call so(e(2))
  print *, e(1), e(5), e(6), e(2)(1:2)
  if (e(3) == 'abc') n = 1
  if (e(4)(3:3) == 'c') n = 2
  f = 'pqr'
  call so2(f)
  print *, f(1,1), f(2,3)
  if (f(2,2) == 'pqr') n = 3
  g = 'uvw'
  call so3(g)
  call so3()
  print *, g(1), g(4)
  h = 'klmno'
  call sh(h(2:6:2))
  print *, h(1), h(3), h(5)
  if (h(4) == 'klmno') n = 4
  h = 'klmno'
  call sh(h(:)(2:3))
  print *, h(1)(1:1), h(1)(4:5)
  if (h(2)(2:3) == 'lm') n = 5
contains
  subroutine so(w)
    character(len=*), intent(out) :: w(3)
    w(1)(1:2) = 'xy'
  end subroutine
  subroutine so2(w)
    character(len=*), intent(out) :: w(2,3)
    w(1,1) = 'zz'
    w(2,3) = 'yy'
  end subroutine
  subroutine so3(w)
    character(len=*), intent(out), optional :: w(2:3)
    if (present(w)) w(2) = 'q'
  end subroutine
  subroutine sh(w)
    character(len=*), intent(out) :: w(:)
    w(1) = 'a'
    w(3) = 'b'
  end subroutine
end program checks_intent_out_len_arrays
