! Pointees over storage from MALLOC (under -Nmallocfree): two pointees of
! one block see each other's stores, at every optimization level.
program cray_pointer_malloc
  implicit none
  integer :: i
  real :: a(6), c(5), s
  pointer (ip, a), (jp, c)
  ip = malloc(24)
  jp = ip + 4
  do i = 1, 6
    a(i) = real(i) * 1.5
  end do
  write (*, '(6F6.1)') a
  s = a(3)
  c(2) = 0.5
  s = s + a(3)
  write (*, '(F6.1)') s
  do i = 1, 5
    c(i) = a(i) + c(i)
  end do
  write (*, '(6F6.1)') a
  call free(ip)
end program
