program input_correction_keeps_record
  ! The corrective action for an invalid character in a numeric input
  ! field reads it as 0 without changing the internal file: the variable
  ! keeps its text and a constant read again gives the message again.
  implicit none
  integer :: i, k
  real :: x
  character(len=12) :: rec
  rec = 'A2B 1.5x'
  read(rec, '(I3,F5.0)') i, x
  write(*,'(I4,F6.2,3A)') i, x, ' [', rec, ']'
  do k = 1, 2
    read('5-', '(I2)') i
    write(*,'(2I3)') k, i
  end do
  rec = '1F'
  read(rec, '(Z2)') i
  rec = '1G'
  read(rec, '(Z2)') i
  write(*,'(I4,3A)') i, ' [', rec, ']'
end program input_correction_keeps_record
