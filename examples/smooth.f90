program smooth_demo
  use grid
  implicit none
  real, allocatable :: g(:)
  integer :: pass
  call make_grid(10, g)
  call report('start', g)
  do pass = 1, 3
    call smooth(g)
  end do
  call report('after 3 passes', g)
  deallocate(g)
end program smooth_demo
