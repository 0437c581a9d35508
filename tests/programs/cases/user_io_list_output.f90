program user_io_list_output
  ! list-directed and namelist output of every type, as a report would use them
  implicit none
  integer :: i, counts(4) = (/ 1, -22, 333, 0 /)
  integer(2) :: small = -7
  integer(8) :: big = 9000000000_8
  real :: r(6) = (/ 0.0, 1.5, -0.01, 12345.0, 1.0e10, 0.1 /)
  double precision :: d(4) = (/ 1.0d0/3.0d0, -2.0d100, 1.0d-5, 0.0d0 /)
  complex :: z = (1.5, -2.0)
  complex(8) :: zd = (0.0d0, 1.0d300)
  logical :: ok(2) = (/ .true., .false. /)
  character(len=6) :: names(2) = (/ 'ab''c  ', 'x y   ' /)
  character(len=3) :: tag = 'AB"'
  type rec
    integer :: n
    real :: v
    character(len=2) :: c
  end type rec
  type(rec) :: item = rec(3, 2.5, 'qq')
  integer :: empty(0)
  namelist /summary/ counts, r, z, ok, names, item, empty
  namelist /single/ i, small
  print *, counts
  print *, small, big, -huge(1)
  print *, r
  print *, d
  print *, z, zd
  print *, ok, 'text', 7, 'more ', names
  print *, item
  print *, 'a', 'b', 1, 'c'
  print *
  print *, (i, i = 1, 30)
  write(*,*) r(2), r(2) * 2, 'tail'
  open(7, file='lo.txt', delim='quote', status='replace')
  write(7,*) names, tag
  write(7,*) 'x', 1
  close(7)
  open(7, file='lo.txt', delim='apostrophe', status='old', position='append')
  write(7,*) names, tag
  close(7)
  call cat('lo.txt')
  i = 42
  write(*, nml=single)
  write(*, nml=summary)
  open(8, file='lo.txt', delim='quote', status='replace')
  write(8, nml=summary)
  close(8)
  call cat('lo.txt')
  open(8, file='lo.txt', status='old')
  close(8, status='delete')
contains
  subroutine cat(fname)
    character(len=*), intent(in) :: fname
    character(len=200) :: line
    integer :: ios, lu
    lu = 9
    open(lu, file=fname, status='old', action='read')
    do
      read(lu,'(A)',iostat=ios) line
      if (ios /= 0) exit
      write(*,'(A,A,A)') '|', trim(line), '|'
    end do
    close(lu)
  end subroutine cat
end program user_io_list_output
