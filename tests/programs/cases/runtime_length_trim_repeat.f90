! TRIM, ADJUSTL, ADJUSTR and REPEAT of strings whose length is known only
! at run time: their results live in storage allocated for the statement.
subroutine edit(s, n)
  character(*) :: s
  integer :: n
  character(24) :: b
  b = trim(s)
  print '(a,i0,a,a,a)', 'trim ', len(trim(s)), ' [', b, ']'
  b = adjustl(s)
  print '(a,a,a)', 'adjustl [', b, ']'
  b = adjustr(s)
  print '(a,a,a)', 'adjustr [', b, ']'
  b = repeat(s, 2)
  print '(a,a,a)', 'repeat [', b, ']'
  b = repeat('ab', n)
  print '(a,a,a)', 'repeat [', b, ']'
  b = repeat(trim(s), n)
  print '(a,i0,a,a,a)', 'repeat ', len(repeat(trim(s), n)), ' [', b, ']'
  b = '<' // adjustr(s) // '>'
  print '(a,a,a)', 'cat [', b, ']'
end subroutine

program main
  call edit('  xy z  ', 3)
  call edit(' ', 0)
  call edit('', 2)
end program
