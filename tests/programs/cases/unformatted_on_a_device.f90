program unformatted_on_a_device
  ! Unformatted and binary sequential units on a device that is not a
  ! terminal write records (one longer than the buffers) and read to the end.
  implicit none
  integer :: ios, j
  real(8) :: big(3000)
  big = 1.5d0
  open(10, file='/dev/null', status='old', form='unformatted', iostat=ios)
  write(*,'(A,I4)') 'open', ios
  write(10, iostat=ios) 1, 2
  write(*,'(A,I4)') 'write', ios
  write(10, iostat=ios) big
  write(*,'(A,I4)') 'long write', ios
  close(10)
  open(11, file='/dev/null', status='old', form='unformatted', action='read')
  read(11, iostat=ios) j
  write(*,'(A,I4)') 'read', ios
  close(11)
end program unformatted_on_a_device
