program big
  implicit none
  character(len=70000) :: s
  character(len=100) :: t
  character(len=3), allocatable :: parts(:)
  integer :: i, n
  s = repeat('abcdefg', 10000)
  write(*,'(i7,1x,a)') len_trim(s), s(69995:70000)
  write(*,'(i7,i7,i7)') index(s, 'gab', back=.true.), scan(s, 'xyzg'), verify(s, 'abcdefg')
  s(65530:65545) = '<boundary-zone->'
  write(*,'(a)') s(65528:65547)
  write(*,'(i7)') index(s, 'zone')
  n = count_char(s, 'a')
  write(*,'(i7)') n
  write(*,'(i7)') len(join3(s(1:40000), s(40001:70000)))
  allocate(parts(30000))
  parts = 'xyz'
  parts(15000) = 'Q!Q'
  write(*,'(i7)') sum(index(parts, '!'))
  write(t, '(a)') adjustr(s(69901:70000))
  write(*,'(a)') t(95:100)
  write(*,'(l2)') lge(s, s(2:)) .neqv. llt(s, s(2:))
contains
  integer function count_char(x, c)
    character(len=*), intent(in) :: x
    character, intent(in) :: c
    integer :: k
    count_char = 0
    do k = 1, len(x)
      if (x(k:k) == c) count_char = count_char + 1
    end do
  end function count_char
  function join3(a, b) result(r)
    character(len=*), intent(in) :: a, b
    character(len=len(a) + len(b) + 10) :: r
    r = a // '----------' // b
  end function join3
end program big
