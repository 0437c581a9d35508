! A call's hidden CHARACTER lengths count as reads of their values: -O3 took
! such a length as unread, deleted its definition and stopped in RA.
subroutine pieces(s, n)
  character(*) :: s
  integer :: k, n
  character(16) :: b
  do k = 1, n
    b = repeat(s(k:k), k) // adjustr(s(:k))
    print '(3a)', '[', b, ']'
  end do
end subroutine

subroutine given(s)
  character(*) :: s
  integer :: k
  character(16) :: b
  read (*, *) k
  b = adjustl(s(k:)) // repeat('-', k) // trim(s(:k))
  print '(3a)', '[', b, ']'
end subroutine

program main
  call pieces('ab cd  ', 3)
  call pieces('xyz', 2)
  call given('hello world')
  call given('q')
end program
