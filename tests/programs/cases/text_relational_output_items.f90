! Output lists whose first item is a comparison that begins with a
! character constant or a dotted operator (not taken for assignments).
program text_relational_output_items
  implicit none
  character(len=3) :: n = 'abc'
  integer :: k = 2
  write(*,'(L2)') 'abc' == n
  write(6,'(L2)') "abd" == n
  write(*,'(2L2)') 'abc' /= n, 'b' > n
  write(*,'(L2)') 'ab' // 'c' == n
  write(*,'(L2)') .not. k == 2
  write(*,'(L2)') .true. .and. k == 2
  write(*,'(L2)') .false. .or. 'abc' == n(1:3)
  print '(L2)', 'x' == n
end program text_relational_output_items
