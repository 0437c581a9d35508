program dynamic_text
  implicit none
  character(len=12), allocatable :: names(:)
  character(len=20), target :: pool(4)
  character(len=20), target :: line
  character(len=20), pointer :: pp(:)
  character(len=5), pointer :: ps
  character(len=3), pointer :: psub(:)
  character(len=4000) :: big
  integer :: i, n, total
  n = 3
  allocate(names(n))
  names = (/ 'allocatable ', 'character   ', 'arrays      ' /)
  write(*,'(3(A,"/"))') (trim(names(i)), i = 1, n)
  names = names(n:1:-1)
  write(*,'(3(A,"/"))') (trim(names(i)), i = 1, n)
  deallocate(names)
  allocate(names(0))
  write(*,'(I0,1X,I0)') size(names), len(names)
  deallocate(names)
  pool = (/ 'first pool entry    ', 'second pool entry   ', 'third               ', 'fourth              ' /)
  pp => pool(2:4)
  write(*,'(I0,1X,A)') size(pp), trim(pp(1))
  line = 'pointer to substring'
  ps => line(12:16)
  write(*,'("[",A,"]")') ps
  ps = 'SUBST'
  write(*,'(A)') line
  psub => pool(:)(1:3)
  write(*,'(4("[",A,"]"))') psub
  psub(2) = 'SEC'
  write(*,'(A)') pool(2)
  ! long strings built at run time
  big = repeat('abcdefghij', 400)
  write(*,'(I0,1X,I0,1X,A)') len(big), len_trim(big), big(3991:4000)
  total = 0
  do i = 1, 50
    total = total + len(grow(i))
  end do
  write(*,'(I0)') total
  write(*,'(A)') grow(5)
  big = repeat(grow(3), 100)
  write(*,'(I0,1X,A)') len(repeat(grow(3), 100)), big(295:300)
  write(*,'(I0)') index(repeat('ab', 1000) // 'c', 'bc')
  call automatic(0)
  call automatic(-4)
  call automatic(6)
contains
  recursive function grow(k) result(s)
    integer, intent(in) :: k
    character(len=k*(k+1)/2) :: s
    if (k == 1) then
      s = '1'
    else
      s = grow(k-1) // repeat(achar(48 + mod(k, 10)), k)
    end if
  end function
  subroutine automatic(m)
    integer, intent(in) :: m
    character(len=m) :: t
    character(len=max(m,0)+2) :: u
    t = 'xxxxxxxx'
    u = '[' // t // ']'
    write(*,'(I0,1X,I0,1X,A)') len(t), len(u), u
  end subroutine
end program dynamic_text
