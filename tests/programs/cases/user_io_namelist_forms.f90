program user_io_namelist_forms
  implicit none
  integer :: iv(6), k, ios
  real :: rv(3)
  character(len=10) :: title, names(3)
  logical :: flags(4)
  complex :: cz(2)
  type cell
    integer :: id
    real :: w(2)
  end type cell
  type(cell) :: cells(3)
  namelist /inp/ iv, rv, title, names, flags, cz, k, cells
  iv = 0; rv = 0; title = 'none'; names = 'n'; flags = .false.; cz = 0; k = -1
  cells = cell(0, 0.0)
  open(1, file='p2.nml', status='replace')
  write(1,'(A)') 'junk before the group'
  write(1,'(A)') '&other x=1 /'
  write(1,'(A)') ' &INP   ! comment after the name'
  write(1,'(A)') '  iv = 1, 2, 2*3 ,, 6   ! comment'
  write(1,'(A)') '  rv(3) = 9.5  rv(1:2) = 2*1.25'
  write(1,'(A)') '  title(3:5) = "xyz"'
  write(1,'(A)') '  names = ''a b'', , "c""d"'
  write(1,'(A)') '  flags(2:4:2) = .t. T'
  write(1,'(A)') '  cz = (1,2), (3.5,'
  write(1,'(A)') '   -4)'
  write(1,'(A)') '  cells(2)%w = 7 8, cells(3) = 5, 1.5, 2.5'
  write(1,'(A)') '  cells(1:2)%id = 11 12'
  write(1,'(A)') '  K=4 /'
  write(1,'(A)') '&inp k=5 iv(7)=1 /'
  write(1,'(A)') '&inp zz=3 /'
  close(1)
  open(1, file='p2.nml', status='old')
  read(1, nml=inp)
  write(*,'(6I3)') iv
  write(*,'(3F7.3)') rv
  write(*,'("[",A,"]")') title
  write(*,'(3("[",A,"]"))') names
  write(*,'(4L2)') flags
  write(*,'(4F6.2)') cz
  write(*,'(I3,2F5.1)') cells
  write(*,'(I3)') k
  read(1, nml=inp, iostat=ios)
  write(*,'(A,I3,L2)') 'k', k, ios > 0
  read(1, nml=inp, iostat=ios)
  write(*,'(A,L2)') 'unknown name fails', ios > 0
  close(1, status='delete')
end program user_io_namelist_forms
