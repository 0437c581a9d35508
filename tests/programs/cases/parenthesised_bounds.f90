! Function references inside parentheses of automatic lengths and bounds
! and of adjustable dummies' bounds, evaluated at each entry.
program parenthesised_bounds
  integer :: k4(4) = (/ 1, 2, 3, 4 /), k2(2) = (/ 5, 6 /)
  real :: r(24)
  r = 1.5
  call s('abc', k4, r)
  call s('hello', k2, r)
contains
  subroutine s(c, k, d)
    character(len=*) :: c
    integer :: k(:)
    real :: d((len(c) + 1) * 2)
    character(len=(len(c) + 1) * 2) :: t
    real :: w((size(k) + 1) * 2, 2 * (len(c) - 1))
    integer :: m(3 * (len(c) + size(k)))
    integer :: one((len(c)))
    t = c // '-' // c
    print *, len(t), t
    print *, size(w, 1), size(w, 2), size(m), size(one), size(d), d(size(d))
  end subroutine s
end program parenthesised_bounds
