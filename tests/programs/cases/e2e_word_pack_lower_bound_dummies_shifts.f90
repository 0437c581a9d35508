module tk
  implicit none
  type word
     character(len=32) :: s = ''
     integer :: n = 0
  end type word
contains
  subroutine upcase(w)
    type(word), intent(inout) :: w(:)
    integer :: i, k, c
    do i = 1, size(w)
       do k = 1, len_trim(w(i)%s)
          c = iachar(w(i)%s(k:k))
          if (c >= 97 .and. c <= 122) w(i)%s(k:k) = achar(c - 32)
       end do
       w(i)%n = len_trim(w(i)%s)
    end do
  end subroutine upcase
  function lens(c) result(r)
    character(len=*), intent(in) :: c(:)
    integer :: r(size(c))
    r = len_trim(c)
  end function lens
  subroutine scale_rows(a, f)
    real(8), intent(inout) :: a(0:, -1:)
    real(8), intent(in) :: f(0:)
    integer :: i
    do i = lbound(a, 1), ubound(a, 1)
       a(i, :) = a(i, :) * f(i)
    end do
  end subroutine scale_rows
end module tk

program word_pack_bounds_shifts
  use tk
  implicit none
  type(word), pointer :: ws(:)
  type(word) :: picked(3)
  character(len=8) :: names(5), sp(2, 3)
  real(8) :: a(4, 6), b(4, 6)
  complex(8) :: z1(3), z2(3)
  integer :: i, j, loc2(2), mx(6)
  integer :: grid(3, 4)

  allocate(ws(6))
  ws%s = (/ 'delta  ', 'alpha  ', 'echo   ', 'bravo  ', 'charlie', 'fox    ' /)
  call upcase(ws(6:1:-2))
  print '(6(a8))', ws%s
  print '(6i3)', ws%n
  picked = pack(ws, ws%n > 0)
  print '(3(a,1x))', (trim(picked(i)%s), i = 1, 3)
  names = ws(1:5)%s(1:8)
  print '(5i3)', lens(names(5:1:-1))
  sp = spread(names(1:3)(2:4), 1, 2)
  print '(3(a4,"/"))', sp(2, :)
  do j = 1, 6
     do i = 1, 4
        a(i, j) = real(mod(i * 5 + j * 3, 7), 8) - 3d0
     end do
  end do
  b = a
  call scale_rows(b(4:1:-1, 1:6), (/ 1d0, 10d0, 100d0, 1000d0 /))
  do i = 1, 4
     print '(6f8.1)', b(i, :)
  end do
  loc2 = maxloc(a)
  print '(a,2i3)', 'maxloc a', loc2
  mx = maxloc(a, dim=1)
  print '(a,6i3)', 'maxloc dim 1', mx
  print '(a,4i3)', 'minloc dim 2', minloc(a, dim=2)
  print '(a,2i3)', 'masked', maxloc(a, mask=a < 2d0)
  z1 = (/ (1d0, 2d0), (0d0, -1d0), (3d0, 0.5d0) /)
  z2 = (/ (2d0, 0d0), (1d0, 1d0), (-1d0, 2d0) /)
  print '(2f8.3)', dot_product(z1, z2)
  grid = reshape((/ (i, i = 1, 7) /), (/ 3, 4 /), pad=(/ 0, -1 /), order=(/ 2, 1 /))
  do i = 1, 3
     print '(10I3)', grid(i, :)
  end do
  print '(10I3)', cshift(grid, shift=(/ 1, -1, 2 /), dim=2)
  print '(10I3)', eoshift(grid(:, 2:4), shift=1, boundary=77, dim=1)
  deallocate(ws)
end program word_pack_bounds_shifts
