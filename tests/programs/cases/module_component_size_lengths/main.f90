program main
  use bitstr
  implicit none
  type(bits) :: x
  type(sheet) :: t
  character(len=8) :: buf
  allocate(x%b(6))
  x%b = (/ .true., .false., .true., .true., .false., .true. /)
  write (*, '("[",a,"]",1x,i0)') to_text(x), len(to_text(x))
  t%title = 'row'
  t%g%cells = 0
  allocate(t%marks(3))
  write (*, '("[",a,"]")') ruler(t), stars(t)
  call fill(t, buf(1:4))
  write (*, '("[",a,"]")') buf(1:4)
  deallocate(x%b)
  allocate(x%b(0))
  write (*, '(i0)') len(to_text(x))
end program main
