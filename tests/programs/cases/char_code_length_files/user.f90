program char_code_user
  use char_codes
  implicit none
  character :: c
  c = 'e'
  print '(a,"|",i0)', span(c), len(span(c))
  print '(a,"|",i0)', span('a'), len(span('a'))
  print '("[",a,"]|",i0)', digits_of('6'), len(digits_of('6'))
  print '("[",a,"]|",i0)', digits_of('0'), len(digits_of('0'))
  print '(i0,":",9(1x,i0))', size(places('b', 'e')), places('b', 'e')
  print '(i0)', size(places('e', 'b'))
  call show('3', 'abcdef')
end program char_code_user
