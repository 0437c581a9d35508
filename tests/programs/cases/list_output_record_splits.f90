program list_output_record_splits
  ! list-directed WRITE to records too short for a value: a complex constant
  ! longer than a record ends it after its comma and reads back; one that
  ! fits a record moves whole to the next; a number longer than a record is
  ! an error, never split
  implicit none
  character(len=24) :: rec(4)
  character(len=10) :: small(3)
  character(len=60) :: line
  complex(kind=8) :: z(2), w(2)
  complex :: c
  integer :: ios, i
  z(1) = (1.5d0, -2.25d0)
  z(2) = cmplx(1d0/3d0, -2d0/3d0, kind=8)
  rec = '#'
  write(rec, *, iostat=ios) z
  write(*,'(A,L2)') 'internal split, ios zero:', ios == 0
  write(*,'(4("[",A,"]"/))') rec
  read(rec, *) w
  write(*,'(A,L2)') 'reads back:', all(w == z)
  rec = '#'
  c = (2.0, 3.0)
  write(rec, *, iostat=ios) 12345678, c
  write(*,'(A,L2)') 'moved whole, ios zero:', ios == 0
  write(*,'(4("[",A,"]"/))') rec
  small = '#'
  write(small, *, iostat=ios) 1.0d0/3.0d0
  write(*,'(A,L2)') 'too long, ios positive:', ios > 0
  write(*,'(2("[",A,"]"))') small(2:3)
  open(11, file='list_output_record_splits.tmp', status='replace', recl=30)
  write(11, *) z, 7
  close(11)
  open(11, file='list_output_record_splits.tmp', status='old')
  do i = 1, 6
    read(11, '(A)', iostat=ios) line
    if (ios /= 0) exit
    write(*,'("<",A,">")') trim(line)
  end do
  rewind(11)
  read(11, *) w, i
  write(*,'(A,L2,I2)') 'file reads back:', all(w == z), i
  close(11, status='delete')
end program
