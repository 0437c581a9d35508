program high_chars
  implicit none
  integer, parameter :: k1 = ichar(char(200)), k2 = iachar(achar(255))
  character(len=*), parameter :: hi = char(233) // char(128) // 'a'
  logical, parameter :: gt = char(200) > 'z'
  character(len=3) :: v
  integer :: i
  v = hi
  write(*,'(2I5,L2)') k1, k2, gt
  write(*,'(3I5)') (ichar(v(i:i)), i = 1, 3)
  write(*,'(3I5)') (iachar(hi(i:i)), i = 1, 3)
  write(*,'(3L2)') v(1:1) > v(3:3), v(2:2) < 'a', v > 'zzz'
  write(*,'(I4)') index(v, char(128)), scan(v, achar(233)), verify(v, char(233)//char(128))
  write(*,'(Z4,1X,Z4)') v(1:1), v(2:2)
  select case (v(1:1))
  case (char(128):char(255))
    write(*,'(A)') 'high half'
  case default
    write(*,'(A)') 'low half'
  end select
end program high_chars
