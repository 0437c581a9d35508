! Functions whose CHARACTER result has length zero: external, module and
! internal ones, in output lists, concatenations and LEN.
module blanks
contains
  character(len=0) function nothing(s)
    character(*) :: s
    nothing = s
  end function
end module

program zero_length_character_results
  use blanks
  character(len=0), external :: cx
  character(8) :: t
  write (*, '(A,"|")') cx('ab')
  t = 'x' // cx('y') // nothing('z') // inner() // 'w'
  write (*, '(3A)') '[', t, ']'
  write (*, '(3I3)') len(cx('ab')), len(nothing('q')), len(inner())
  if (cx('a') == nothing('b')) write (*, '(A)') 'equal'
contains
  character(len=0) function inner()
    inner = 'lost'
  end function
end program

character(len=0) function cx(s)
  character(*) s
  cx = s
end function
