! CHARACTER functions whose result length the FUNCTION statement's prefix
! gives, in both spellings, referenced in assignments and output lists.
program character_function_prefix
  character(len=8) :: label, w
  character(len=4) :: tag
  w = label(3)
  print *, '[', w, ']'
  print *, '[', label(-1), ']'
  print *, '[', tag(3), '][', tag(12), ']'
end program character_function_prefix
character(len=8) function label(x)
  integer :: x
  if (x > 0) then
    label = 'positive'
  else
    label = 'negative'
  end if
end function label
character*4 function tag(n)
  integer :: n
  tag = 'n'
  if (n > 9) tag = 'big'
end function tag
