character(len=4) function g()
  g = 'wxyz'
end function
