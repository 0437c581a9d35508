! CHARACTER results and dummies of a module's procedures whose length is
! an expression of SIZE of a dummy array: a user of the module computes
! the length from its actual arguments.
module size_lengths
  implicit none
contains
  function join(a, sep) result(r)
    character(len=*), intent(in) :: a(:), sep
    character(len=size(a) * (len(a) + len(sep))) :: r
    integer :: i
    r = trim(a(1))
    do i = 2, size(a)
      r = trim(r) // sep // trim(a(i))
    end do
  end function join

  function marks(m) result(r)
    integer, intent(in) :: m(:, :)
    character(len=size(m, 2) + 1) :: r
    integer :: j
    r = '['
    do j = 1, size(m, 2)
      r(j + 1:j + 1) = achar(iachar('0') + mod(sum(m(:, j)), 10))
    end do
  end function marks

  subroutine fill(v, s)
    real, intent(in) :: v(:)
    character(len=2 * size(v)), intent(out) :: s
    integer :: i
    s = ''
    do i = 1, size(v)
      if (v(i) > 0.0) then
        s(2 * i - 1:2 * i) = '+ '
      else
        s(2 * i - 1:2 * i) = '- '
      end if
    end do
  end subroutine fill
end module size_lengths

program module_size_lengths
  use size_lengths
  implicit none
  character(len=5) :: names(4) = (/ 'ann  ', 'bob  ', 'carol', 'dan  ' /)
  integer :: grid(2, 3), i
  real :: x(5) = (/ 1.0, -2.0, 3.0, 0.0, 5.0 /)
  character(len=10) :: signs
  print '(a, "|")', join(names, ', ')
  print '(i0)', len(join(names(2:3), '-'))
  print '(a, "|")', join(names(4:1:-2), '/')
  grid = reshape((/ (i, i = 1, 6) /), (/ 2, 3 /))
  print '(a, "|", i0)', marks(grid), len(marks(grid(:, 1:2)))
  call fill(x, signs)
  print '(a, "|")', signs
end program module_size_lengths
