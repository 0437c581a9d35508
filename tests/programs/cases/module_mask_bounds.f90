! Module procedures whose array result bounds take masks joined by
! .NOT., .AND., .OR., .EQV. and .NEQV., PACK with a VECTOR, DOT_PRODUCT
! and SUM of REAL dummy arrays, and elements of an INTEGER named-constant
! array of more than 64 elements; the caller sizes each result from its
! actuals.
module mask_bounds
  implicit none
  integer :: i
  integer, parameter :: squares(100) = (/ (i * i, i = 1, 100) /)
contains
  function unset(m) result(r)
    logical, intent(in) :: m(:)
    integer :: r(count(.not. m))
    r = 1
  end function
  function inside(v) result(r)
    integer, intent(in) :: v(:)
    integer :: r(count(v > 0 .and. v < 5), count(v < 0 .or. .not. (v /= 7)))
    r = 2
  end function
  function agree(v, m) result(r)
    integer, intent(in) :: v(:)
    logical, intent(in) :: m(:)
    integer :: r(count(v > 2 .eqv. m) + 10 * count(m .neqv. v > 2))
    r = 3
  end function
  function packed(v, w) result(r)
    integer, intent(in) :: v(:), w(:)
    integer :: r(size(pack(v, v > 0, w)) + sum(pack(v, v > 0 .and. mod(v, 2) == 1, w)))
    r = 4
  end function
  function dotted(x, y) result(r)
    real, intent(in) :: x(:), y(:)
    integer :: r(nint(dot_product(x, y)), floor(sum(x) / 2))
    r = 5
  end function
  function square(n) result(r)
    integer, intent(in) :: n
    integer :: r(squares(n) - squares(n - 1))
    r = 6
  end function
  function label(n) result(c)
    integer, intent(in) :: n
    character(len=squares(n + 90) - 9990) :: c
    c = repeat('q', len(c))
  end function
end module

program module_mask_bounds
  use mask_bounds
  implicit none
  integer :: d(2)
  write (*, '(3i4)') size(unset((/ .true., .false., .false. /))), size(unset((/ .true. /))), &
       size(unset((/ .false., .false., .false., .false. /)))
  d = shape(inside((/ 1, 7, 3, 0, 4, -2, 5, 7 /)))
  write (*, '(2i4)') d
  write (*, '(i4)') size(agree((/ 1, 3, 0, 5 /), (/ .true., .true., .false., .false. /)))
  write (*, '(2i4)') size(packed((/ 1, -2, 3, 4 /), (/ 9, 9, 9, 9, 9 /))), size(packed((/ -1 /), (/ 0, 0 /)))
  d = shape(dotted((/ 1.0, 2.0, 2.5 /), (/ 1.5, 2.0, 2.0 /)))
  write (*, '(2i4)') d
  write (*, '(3i4)') size(square(2)), size(square(50)), size(square(100))
  write (*, '(a, i4)') label(10), len(label(9))
end program
