module items
  implicit none
  integer :: calls = 0
  type pt
    integer :: x
    real :: y
  end type
contains
  function ramp(i) result(r)
    integer, intent(in) :: i
    integer, allocatable :: r(:)
    integer :: k
    calls = calls + 1
    allocate(r(max(i, 0)))
    r = (/ (10*i + k, k = 1, i) /)
  end function
  function halves(i) result(r)
    integer, intent(in) :: i
    real, pointer :: r(:)
    calls = calls + 1
    allocate(r(mod(i, 3)))
    r = real(i) / 2.0
  end function
  function words(i) result(r)
    integer, intent(in) :: i
    character(len=3), allocatable :: r(:)
    integer :: k
    calls = calls + 1
    allocate(r(i))
    do k = 1, i
      r(k) = achar(iachar('a') + i - 1) // achar(iachar('0') + k) // '.'
    end do
  end function
  function points(i) result(r)
    integer, intent(in) :: i
    type(pt), allocatable :: r(:)
    integer :: k
    calls = calls + 1
    allocate(r(i))
    r = (/ (pt(k, real(i)), k = 1, i) /)
  end function
  function grid(i) result(r)
    integer, intent(in) :: i
    integer, pointer :: r(:,:)
    integer :: j, k
    calls = calls + 1
    allocate(r(2, i))
    do k = 1, i
      do j = 1, 2
        r(j, k) = 100*i + 10*j + k
      end do
    end do
  end function
  function xs(k) result(r)
    integer, intent(in) :: k
    character(len=k) :: r
    r = repeat('x', k)
  end function
  integer function upto(j)
    integer, intent(in) :: j
    calls = calls + 1
    upto = j
  end function
  subroutine show(v)
    integer, intent(in) :: v(:)
    print '(a, i0, a, 20i4)', 'show ', size(v), ':', v
  end subroutine
  subroutine show_words(v)
    character(len=*), intent(in) :: v(:)
    print '(a, i0, 10(1x, a))', 'words ', size(v), v
  end subroutine
end module

program collected_items
  use items
  implicit none
  integer :: n, i, j, k
  integer, allocatable :: a(:)
  real :: r(6)
  character(len=3) :: w(7)
  character(len=4) :: s
  type(pt) :: p(7)
  complex :: z(4), zz(3)
  n = 3
  allocate(a(6))
  ! As the right side of an assignment: each function called once per item.
  a = (/ (ramp(i), i = 1, n) /)
  print '(6i4)', a
  print '(a, i0)', 'calls ', calls
  ! As an actual argument, with other items around the implied DO.
  call show((/ -1, (ramp(i), i = 1, n), -2 /))
  call show((/ ((ramp(j), j = 1, i), i = 1, n) /))
  ! In an output list, with zero-size items.
  print '(20i4)', (/ 7, (ramp(i), i = 0, 2), (ramp(i), i = -1, 0) /)
  ! A POINTER result of another type, some items of no element.
  r = (/ (halves(i), i = 1, 5) /)
  print '(6f6.2)', r
  ! CHARACTER and derived elements.
  w = (/ (words(i), i = 1, 3), 'end' /)
  print '(7(1x, a))', w
  call show_words((/ (words(i), i = 1, 2) /))
  p = (/ (points(i), i = 1, 3), pt(-1, -1.0) /)
  print '(7(i3, f5.1))', p
  ! A rank-2 result in array element order; COMPLEX items of run-time sizes.
  call show((/ (grid(i), i = 1, 2) /))
  zz = (/ (1.0, 1.0), (2.0, -2.0), (0.5, 0.0) /)
  z = (/ (pack(zz, abs(zz) > real(i)), i = 1, 2), (0.5, 0.25) /)
  print '(4(2f6.2, 2x))', z
  ! Zero trips and an expression of such results.
  n = 0
  call show((/ (ramp(i), i = 1, n) /))
  n = 2
  call show((/ (ramp(i) * 2 + 1, i = 1, n) /))
  print '(i0)', size((/ (ramp(i), i = 1, 4) /))
  print '(a, i0)', 'calls ', calls
  ! A first item whose length needs a function's result; a nested implied
  ! DO whose end calls a function (once per entry of its loop).
  s = 'ab'
  n = 3
  print '(2("[", a, "]"))', (/ trim(xs(n)) // s, s // 'xyz' /)
  print '(20i3)', (/ (((j, j = 1, upto(k)), k = 1, i), i = 1, n) /)
  print '(a, i0)', 'calls ', calls
  ! Inside array expressions, as an intrinsic's argument, as a mask.
  n = 3
  a = (/ (ramp(i), i = 1, n) /) + 1
  print '(6i4)', a
  a = 2 * (/ (ramp(i), i = 1, n) /) - a
  print '(6i4)', a
  print '(2i6)', sum((/ (ramp(i), i = 1, n) /)), maxval((/ ((ramp(j) + j, j = 1, i), i = 1, n) /))
  r = real((/ (ramp(i), i = 1, n) /))
  print '(6f6.1)', r
  print '(a, i0)', 'calls ', calls
  where ((/ (ramp(i), i = 1, n) /) > 30) a = 0
  print '(6i4)', a
end program
