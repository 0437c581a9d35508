program table_samples
  use grid_tab
  implicit none
  type(table) :: t
  real(wp), allocatable :: z(:)
  integer :: i
  t%n = 7
  allocate(t%x(t%n))
  t%x = (/ (real(i - 4, wp) / 2, i = 1, 7) /)
  call label(t)
  write(*,'(7f7.3)') sample(t)
  write(*,'(7f7.3)') sample(t, scale=-1.0_wp)
  write(*,'(7f7.3)') sample(t%x, every=3)
  write(*,'(7f7.3)') sample(t%x(7:1:-1), 1)
  allocate(z(size(sample(sample(t%x, 2), 2))))
  z = sample(sample(t%x, 2), 2)
  write(*,'(i0,3f7.3)') size(z), z
  write(*,'(7(a,1x))') t%lab
  write(*,'(7(a,1x))') t%lab(t%n:1:-2)(2:4)
  write(*,'(a)') pack(t%lab, t%x > 0)
end program table_samples
