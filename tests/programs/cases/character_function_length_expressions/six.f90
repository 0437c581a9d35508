character(len=6) function six()
  six = 'abcdef'
end function
