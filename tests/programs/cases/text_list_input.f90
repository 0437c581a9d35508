program list_input
  implicit none
  integer :: n, i, ios, counts(4)
  real :: a(6)
  character(len=8) :: tag, tags(3)
  logical :: flags(3)
  complex :: c
  double precision :: total
  type rec
    integer :: id
    real :: w
    character(len=8) :: code
  end type
  type(rec) :: r(2)

  read(*,*) n
  write(*,'(A,I0)') 'n = ', n
  a = 0.0
  read(*,*) (a(i), i = 1, n)
  write(*,'(6F7.2)') a
  counts = 99
  read(*,*) counts
  write(*,'(4I4)') counts
  read(*,*) tag, flags
  write(*,'(A,"|",3L2)') tag, flags
  read(*,*) tags
  write(*,'(3("<",A,">"))') tags
  read(*,*) c, total
  write(*,'(2F8.3,F12.4)') c, total
  read(*,*) r
  do i = 1, 2
    write(*,'(I3,1X,A,F7.2)') r(i)%id, r(i)%code, r(i)%w
  end do
  counts = -5
  read(*,*) counts(1), counts(2)
  write(*,'(4I4)') counts
  a = -1.0
  read(*,*) a
  write(*,'(6F7.2)') a
  ! the rest: sum all numbers until end of file, skipping bad lines
  total = 0
  n = 0
  do
    read(*,*,iostat=ios) a(1)
    if (ios < 0) exit
    if (ios > 0) then
      n = n + 1
      cycle
    end if
    total = total + a(1)
  end do
  write(*,'(A,F10.3,A,I0)') 'sum=', total, ' bad=', n
end program list_input
