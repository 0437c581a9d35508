! Run-time-length TRIM, ADJUSTL, ADJUSTR and REPEAT as operands of
! concatenations, comparisons and other character intrinsics.
subroutine e(s, k)
  character(*) :: s
  integer :: k
  character(16) :: b
  b = adjustl(' ' // s(k:))
  print '(3a)', '[', b, ']'
  b = trim(s(k:)) // '|'
  print '(3a)', '[', b, ']'
  b = repeat(s(k:k), k) // adjustr(s(:k))
  print '(3a)', '[', b, ']'
  if (trim(s) == 'ab cd') print '(a)', 'eq'
  print '(i0)', len_trim(repeat(s, k))
  print '(i0)', index(repeat(s, 2), 'cd')
end subroutine
program main
  call e('ab cd  ', 2)
end program
