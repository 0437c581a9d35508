module grid_ops
  implicit none
  integer, parameter :: nx = 6, ny = 5
contains
  subroutine fill(g)
    real, intent(out) :: g(nx, ny)
    integer :: i, j
    do j = 1, ny
      do i = 1, nx
        g(i, j) = real(i * 10 + j)
      end do
    end do
  end subroutine fill

  subroutine smooth(g, h, reach)
    real, intent(in) :: g(nx, ny)
    real, intent(out) :: h(nx, ny)
    integer, intent(in) :: reach
    integer :: i, j
    h = g
    do j = 2, ny - 1
      do i = 2, reach
        h(i, j) = 0.25 * (g(i-1, j) + g(i+1, j) + g(i, j-1) + g(i, j+1))
      end do
    end do
  end subroutine smooth

  real function trace_sum(g, offsets, n)
    real, intent(in) :: g(nx, ny)
    integer, intent(in) :: n, offsets(n)
    integer :: k
    trace_sum = 0.0
    do k = 1, n
      trace_sum = trace_sum + g(offsets(k), k)
    end do
  end function trace_sum
end module grid_ops

program checked_grid
  use grid_ops
  implicit none
  real :: g(nx, ny), h(nx, ny)
  integer :: offs(ny), i, reach
  character(len=12) :: label
  integer :: hist(0:4)

  call fill(g)
  reach = nx - 1
  call smooth(g, h, reach)
  print '(a,f10.3)', 'sum g ', sum(g)
  print '(a,f10.3)', 'sum h ', sum(h)
  do i = 1, ny
    print '(6f7.2)', h(:, i)
  end do
  offs = (/ (mod(i * 2, nx) + 1, i = 1, ny) /)
  print '(a,5i3)', 'offsets', offs
  print '(a,f10.3)', 'trace ', trace_sum(h, offs, ny)
  hist = 0
  do i = 1, nx
    hist(mod(int(h(i, 3)), 5)) = hist(mod(int(h(i, 3)), 5)) + 1
  end do
  print '(a,5i3)', 'hist', hist
  label = 'grid-ok'
  print '(a)', label(1:len_trim(label))
  ! The faulty run reaches one column too far.
  read(*, *) reach
  call smooth(g, h, reach)
  print '(a,f10.3)', 'sum h again ', sum(h)
end program checked_grid
